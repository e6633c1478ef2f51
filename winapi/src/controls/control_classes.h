// The standard control classes ("Static", "Button", "Edit", "ComboBox" and the combo
// box's drop-down list) exist in every program without being registered by it.
#pragma once

namespace winapi {

// Registers the control classes on the first call; later calls do nothing. The
// class lookup calls it, so the classes are there before the first window names them.
void register_control_classes();

}  // namespace winapi
