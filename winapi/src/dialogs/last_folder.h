// The folder a program's file dialogs last returned a file in, kept per program in
// the registry so that a later dialog, in this run or the next, starts there when
// the program names no start folder.
#pragma once

#include <string>

namespace winapi {

// The folder the running program last chose a file in; "" when none is known.
std::string remembered_folder();
// Keeps `folder` as the running program's last folder. A store that cannot be
// written costs only the memory: the dialog has already done its work.
void remember_folder(const std::string& folder);

}  // namespace winapi
