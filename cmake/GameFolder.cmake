# The program folder the game runs in, staged at build/<preset>/game/:
#   coralvane            the executable (once the target exists)
#   app.xml, config/     the game's settings and the application configuration
#   survey.png           the survey invitation (generated)
#   packages/*.pak       content/ and the generated content, packed by pakbuild
# The generated content is drawn into build/<preset>/generated-content/ by
# contentgen and contentgen_music, again only when either program changes.
# An archive is packed again when its inputs change. Both targets,
# game_folder (content and settings) and game_program (the executable), are
# part of the default build.
#
# Run as a script (cmake -P), this file stages and packs one archive:
#   -DSTAGE=folder -DARCHIVE=out.pak -DPAKBUILD=program -DITEMS=root|item;...
# Each item (a file or a folder, relative to its root) is copied to the same
# relative place in the staging folder; a missing item is skipped, so an
# archive whose folders are still empty is packed empty.

if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${STAGE})
  file(MAKE_DIRECTORY ${STAGE})
  foreach(entry ${ITEMS})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 root)
    list(GET parts 1 item)
    if(EXISTS ${root}/${item})
      get_filename_component(parent ${STAGE}/${item} DIRECTORY)
      file(COPY ${root}/${item} DESTINATION ${parent})
    endif()
  endforeach()
  execute_process(COMMAND ${PAKBUILD} ${STAGE} ${ARCHIVE} RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "pakbuild could not pack ${ARCHIVE}")
  endif()
  return()
endif()

set(CORAL_GAME_DIR ${CMAKE_BINARY_DIR}/game)
set(CORAL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated-content)
set(CORAL_CONTENT_DIR ${PROJECT_SOURCE_DIR}/content)
set(generated_stamp ${CMAKE_BINARY_DIR}/generated-content.stamp)

# A fresh folder each time, so that nothing a former generator wrote lingers.
# Under the sanitizer presets the font library's caches, kept to the exit,
# would count as leaks and fail the build.
set(generator_environment ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)
add_custom_command(OUTPUT ${generated_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CORAL_GENERATED_DIR}
  COMMAND ${generator_environment} $<TARGET_FILE:contentgen> ${CORAL_GENERATED_DIR}
  COMMAND ${generator_environment} $<TARGET_FILE:contentgen_music> ${CORAL_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${generated_stamp}
  DEPENDS contentgen contentgen_music
  COMMENT "Drawing the sample content"
  VERBATIM)

# coral_game_archive(NAME item...): packages/NAME.pak from these items of
# content/ and of the generated content.
set(game_outputs)
function(coral_game_archive name)
  set(items)
  set(inputs)
  foreach(item IN LISTS ARGN)
    list(APPEND items "${CORAL_CONTENT_DIR}|${item}" "${CORAL_GENERATED_DIR}|${item}")
    if(IS_DIRECTORY ${CORAL_CONTENT_DIR}/${item})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CORAL_CONTENT_DIR}/${item}/*)
      list(APPEND inputs ${found})
    elseif(EXISTS ${CORAL_CONTENT_DIR}/${item})
      list(APPEND inputs ${CORAL_CONTENT_DIR}/${item})
    endif()
  endforeach()
  set(archive ${CORAL_GAME_DIR}/packages/${name}.pak)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${CMAKE_BINARY_DIR}/game-stage/${name} -DARCHIVE=${archive}
            -DPAKBUILD=$<TARGET_FILE:pakbuild> "-DITEMS=${items}" -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS pakbuild ${generated_stamp} ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Packing ${name}.pak"
    VERBATIM)
  set(game_outputs ${game_outputs} ${archive} PARENT_SCOPE)
endfunction()

coral_game_archive(xml language_id.xml publisher.xml xml)
coral_game_archive(xml-en xml-en)
coral_game_archive(data data)
coral_game_archive(data-en data-en)
coral_game_archive(data-logo data-logo)

# Files copied as they are: the settings, and the executable when it exists.
# coral_game_copy(SOURCE DESTINATION [dependency...]): the dependencies default to the source.
function(coral_game_copy source destination)
  set(dependencies ${ARGN})
  if(NOT dependencies)
    set(dependencies ${source})
  endif()
  add_custom_command(OUTPUT ${CORAL_GAME_DIR}/${destination}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${CORAL_GAME_DIR}/${destination}
    DEPENDS ${dependencies}
    VERBATIM)
  set(game_outputs ${game_outputs} ${CORAL_GAME_DIR}/${destination} PARENT_SCOPE)
endfunction()

coral_game_copy(${CORAL_CONTENT_DIR}/app.xml app.xml)
coral_game_copy(${CORAL_CONTENT_DIR}/config/Coralvane.cfg.xml config/Coralvane.cfg.xml)
# The survey invitation is looked up by its bare name, "survey", in the program folder.
coral_game_copy(${CORAL_GENERATED_DIR}/survey.png survey.png ${generated_stamp})
add_custom_target(game_folder ALL DEPENDS ${game_outputs})

# The executable in a target of its own: the content is staged even while the
# program does not build, and waits for nothing but its own inputs.
if(TARGET coralvane)
  set(game_outputs)
  coral_game_copy($<TARGET_FILE:coralvane> coralvane coralvane)
  add_custom_target(game_program ALL DEPENDS ${game_outputs})
endif()
