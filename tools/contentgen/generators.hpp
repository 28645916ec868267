#pragma once

namespace contentgen {

class ContentFolder;

// Each writes the generated files of one part of the game into the folder,
// under the paths that the skins and resource lists in content/ name.
void generate_logos(const ContentFolder& folder);
void generate_loading_screen(const ContentFolder& folder);
void generate_screen_changes(const ContentFolder& folder);
void generate_cursors(const ContentFolder& folder);
void generate_main_menu(const ContentFolder& folder);
void generate_dialogs(const ContentFolder& folder);
// The pills of the cards' text buttons.
void generate_card_buttons(const ContentFolder& folder);
void generate_button_sounds(const ContentFolder& folder);
void generate_options_screen(const ContentFolder& folder);
void generate_player_screens(const ContentFolder& folder);
void generate_credits(const ContentFolder& folder);
void generate_story(const ContentFolder& folder);
// The story after the campaign's last day, and the font of story phrases.
void generate_ending_story(const ContentFolder& folder);
void generate_survey(const ContentFolder& folder);
void generate_title_font(const ContentFolder& folder);
void generate_customers(const ContentFolder& folder);
void generate_beach_staff(const ContentFolder& folder);
void generate_shark(const ContentFolder& folder);
void generate_shark_effects(const ContentFolder& folder);
void generate_cleaning_robot(const ContentFolder& folder);
void generate_items(const ContentFolder& folder);
void generate_positions_maps(const ContentFolder& folder);
void generate_obstacles(const ContentFolder& folder);
void generate_level_cards(const ContentFolder& folder);
void generate_mission_over(const ContentFolder& folder);
void generate_beaches(const ContentFolder& folder);
void generate_buildings(const ContentFolder& folder);
void generate_decors(const ContentFolder& folder);
void generate_special_actions(const ContentFolder& folder);
void generate_order_balloons(const ContentFolder& folder);
void generate_subject_spots(const ContentFolder& folder);
// The cleaners' cues and the recycle bin's.
void generate_cleaner_sounds(const ContentFolder& folder);
// The player's guide markers and the cues of taking an item.
void generate_navigator_markers(const ContentFolder& folder);
// The litter left on lounges and the cues of clicking it or a shop's goods.
void generate_trash(const ContentFolder& folder);
// The picture buttons of the buildings' items.
void generate_building_items(const ContentFolder& folder);
// The particles of a taken item and of the click-chain stages, and the cues
// of the floating messages.
void generate_floating_effects(const ContentFolder& folder);
// The panel over a level: money, bonus slot and icons, gold time, menu button.
void generate_in_game_panel(const ContentFolder& folder);
// The zone-click mini-game: its panel, scales, masks, arrow and drawings.
void generate_minigame_zone_click(const ContentFolder& folder);
// The boards of the choose-active and choose-required mini-games.
void generate_choose_minigames(const ContentFolder& folder);
// The frame of the line over a mini-game that says what to do.
void generate_minigame_instruction(const ContentFolder& folder);
// The beaches' ambient sounds, as the ambient documents name them.
void generate_ambient_sounds(const ContentFolder& folder);
// The click chain's gauge, its stage stars and the chime of a stage reached.
void generate_click_chain(const ContentFolder& folder);
// The tutorial's highlight over the buildings' item buttons.
void generate_building_items_highlight(const ContentFolder& folder);
// The mission's task slots and their icons, and the campaign's status bar.
void generate_mission_views(const ContentFolder& folder);
// The flying coins of a payment and the stars they shed.
void generate_coin_flights(const ContentFolder& folder);
// The scene's effects of the customer bonuses: payment stars, the seller's
// speed trail, the marks on waiting customers' balloons.
void generate_bonus_effects(const ContentFolder& folder);
// The marker and chime over a lounge free again, and litter vanishing.
void generate_lounge_effects(const ContentFolder& folder);
// What finding items on a search level looks and sounds like: the hands and
// held items that point, the hint's stars and the cues of a find and a hint.
void generate_search_finding(const ContentFolder& folder);
// The torch's light and the darkness of the night search level.
void generate_lighting(const ContentFolder& folder);
// The search level's panel: its strip, the hint button and rings, the
// sparkle at a taken item and the task's icon on the cards.
void generate_search_panel(const ContentFolder& folder);
// The tutorial's balloon frame, arrow, trail and chime.
void generate_tutorial(const ContentFolder& folder);

// The campaign map: the sea chart, the beaches' cards, the level markers and
// the arrow over the next level, the progress flags, the play, menu and
// replay buttons.
void generate_campaign_map(const ContentFolder& folder);
// The upgrades screen: its board, tabs, buttons, plates, looks toolbar, the
// offer buttons' copies of the buildings and the cues of a purchase.
void generate_upgrades_screen(const ContentFolder& folder);
// The search level's night over its darkness (moon, fireflies) and the
// end of its search.
void generate_night_scene(const ContentFolder& folder);
// The perks card: its frame, experience plate, level bars, plus and buy
// buttons, and the pictures of the twelve perk kinds.
void generate_perks_screen(const ContentFolder& folder);
// The campaign's panel of the buildings the next level requires.
void generate_level_requirements(const ContentFolder& folder);

}  // namespace contentgen
