#pragma once

// Descriptions of the animation suite, in a3dtool's form.
namespace anim_test {

// Every part a file of the latest versions can hold, in the form a dump of
// it takes (so that reading it back describes it alike).
inline constexpr const char* every_part = R"(animation {
  format {
    file 7
    object 6
    mesh 2
    morph 3
    material 6
    map 2
    frame 1
    stream current
  }
  hardware_transform true
  reserved 3 -4
  object {
    name "box \"lid\""
    render_mode 0
    visibility 0.5
    sort_bias -2
    sort_reference attach
    use_discrete_transformation true
    transformation {
      mode 0
      offset 0.25
      speed 2
      position 1 2 3
      rotation 0 0 0.70710677 0.70710677
      scale 1 1 1
      pivot 1 0 0 0 0 1 0 0 0 0 1 0 5 0 0 1
      position_track {
        key 0 0 0 0
        key 2 10 0 0
      }
      rotation_track {
        key 0 0 0 0 1
      }
      scale_track {
        times 0 4
        key 1 2 2 2
      }
    }
    discrete_transformation {
      enabled false
      position 0 1 0
      rotation 0 0 0 1
      scale 1 1 1
      position_track {
        key 0.5 1 1 1
        key 1.5 2 2 2
      }
    }
    mesh {
      center 5 5 0
      vertex 0 0 0 0 0 0xFFFFFFFF
      vertex 10 0 0 1 0 0x80FF0000
      vertex 0 10 0 0 1 0xFF00FF00
      vertex 10 10 0 1 1 0xFF0000FF
      indices 0 1 2 2 1 3
    }
    material {
      alpha 0.75
      diffuse 200 100 50 255
      two_sided true
      draw_mode 1
      map {
        texture sand.png
        wrap false true
        controller texture_transformation {
          channel offset_u {
            default 0.25
          }
          channel angle {
            default 0
            track {
              key 0 0
              key 1 1.5
            }
          }
        }
      }
      second_map {
        frame {
          name glow_0.png
          uv 0 0 0.5 1
          offset 1 2
          source 32 16
          rect 0 0 30 14
        }
        frame {
          name glow_1.png
          uv 0.5 0 1 1
          offset -1 -2
          source 32 16
          rect 2 2 32 16
        }
        controller texture_animation {
          sequence {
            frames 2
            duration 0.25
            start 0.5
          }
        }
      }
      controller material_color {
        default 1 1 1 1
        track {
          key 0 1 0 0 1
          key 1 0 0 1 1
        }
      }
      controller material_alpha {
        enabled false
        default 0.5
      }
    }
    controller visibility {
      track {
        key 0 0
        key 0.5 1
      }
    }
    controller discrete_visibility {
      remove true
      mode 2
      track {
        key 0 1
      }
    }
  }
  object {
    name wave
    render_mode 1
    transformation {
      position 0 0 0
      rotation 0 0 0 1
      scale 1 1 1
    }
    morph {
      frame {
        vertex 0 0 0 0 0 0xFF000000
        vertex 4 0 0 1 0 0xFF000000
        vertex 0 4 0 0 1 0xFF000000
      }
      frame {
        vertex 0 0 2 0 0 0xFFFFFFFF
        vertex 4 0 2 1 0 0xFFFFFFFF
        vertex 0 4 2 0 1 0xFFFFFFFF
      }
      frame_keys {
        key 0 0
        key 1 1
      }
      indices 0 1 2
      center 1 1 0
      center 1 1 2
      controller morph_time {
        default 0
        track {
          key 0 0
          key 2 1
        }
      }
    }
    material {
      alpha 1
      diffuse 255 255 255 255
      two_sided false
      draw_mode 0
      map {
        frame {
          name wave_0.png
          uv 0 0 1 1
          offset 0 0
          source 0 0
          rect 0 0 0 0
        }
        frame {
          name wave_1.png
          uv 0 0 1 1
          offset 0 0
          source 0 0
          rect 0 0 0 0
        }
        frame {
          name wave_2.png
          uv 0 0 1 1
          offset 0 0
          source 0 0
          rect 0 0 0 0
        }
        controller texture_animation {
          switcher {
            frames 3
            start 0
            end 3
            names a b c
            track {
              key 0 2
              key 1.5 0
            }
          }
        }
        controller discrete_texture_transformation {
          channel scale_u {
            default 2
          }
          channel scale_v {
            default 1
            track {
              times 0 5
            }
          }
        }
      }
    }
  }
  transformation attach {
    position 0 5 0
    rotation 0 0 0 1
    scale 1 1 1
    position_track {
      key 0 0 5 0
      key 3 0 5 6
    }
  }
  camera camera_1 {
    viewport 0 0 1024 768
    fov 1
    fov_aux 0.67
    near 1
    far 1000
    transformation {
      position 0 10 0
      rotation 0 0 0 1
      scale 1 1 1
    }
    controller camera_fov {
      default 1
      track {
        key 0 1
        key 4 0.5
      }
    }
  }
  camera wide {
    viewport 0 0 800 600
    fov 1.5
    fov_aux 1.005
    near 0.5
    far 500
    transformation {
      position 0 20 0
      rotation 0 0 0 1
      scale 1 1 1
    }
  }
  camera_track {
    key 0 camera_1
    key 2.5 wide
  }
  fog {
    enabled true
    density 0.125
    color 0xFF336699
    controller fog_color {
      default 0 0 0 1
    }
    controller fog_density {
      default 0.25
    }
  }
}
)";

// The sound script of every_part, in every field.
inline constexpr const char* every_sound = R"(  sound_script {
    version 3
    record 3
    stream current
    looped true
    sound boom {
      start 1
      stop 2.5
      looped true
    }
    sound splash {
      start 0.5
      fade_in true
    }
  }
)";

}  // namespace anim_test
