#include "gui/controls/PerkViewBase.hpp"

namespace corva::tidewell::gui {

PerkViewBase::PerkViewBase(core::Session& session, const core::PerkSettings& perk_settings)
    : session_(session), perk_settings_(perk_settings) {}

PerkViewBase::~PerkViewBase() = default;

}  // namespace corva::tidewell::gui
