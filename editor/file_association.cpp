// Registration of the editor as the program that opens .qkf files, and its removal.
// A registration never overwrites: a value is written only into a key it created.
#include <windows.h>
// <windows.h> before any other platform header, as the platform requires.
#include <shlobj.h>
#include <shlwapi.h>
#include <winreg.h>

#include <cstring>
#include <string>

#include "editor_app.h"
#include "editor_globals.h"

namespace {

constexpr char kExtensionKey[] = ".qkf";
constexpr char kFileType[] = "qkFont.Open";
// The MIME type the installed package declares for .qkf files; naming it here makes
// the desktop's per-user association and the system-wide one the same type.
constexpr char kContentType[] = "application/x-qkfont";
// The program path buffer: at most 255 characters and the terminator.
constexpr DWORD kProgramPathBytes = 256;

// One key opened or created below a parent; closed when it goes out of scope.
class RegistryKey {
  public:
    RegistryKey(HKEY parent, const char* name) {
        if (parent == nullptr) {
            return;
        }
        DWORD disposition = 0;
        if (RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key_, &disposition) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        created_ = disposition == REG_CREATED_NEW_KEY;
    }
    ~RegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    HKEY handle() const { return key_; }
    bool opened() const { return key_ != nullptr; }

    // Writes the default value only into a key this registration created. False
    // when the key could not be had or the value could not be written.
    bool set_default_if_created(const std::string& value) const {
        return set_if_created(nullptr, value);
    }

    // The same for a named value.
    bool set_if_created(const char* name, const std::string& value) const {
        if (key_ == nullptr) {
            return false;
        }
        if (!created_) {
            return true;
        }
        return RegSetValueExA(key_, name, 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    }

  private:
    HKEY key_ = nullptr;
    bool created_ = false;
};

// The running program's full path; false when it cannot be read whole.
bool program_path(std::string* path) {
    char buffer[kProgramPathBytes] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, kProgramPathBytes);
    if (length == 0 || length >= kProgramPathBytes) {
        return false;
    }
    *path = buffer;
    return true;
}

bool write_entries(const std::string& program) {
    bool written = true;
    {
        const RegistryKey extension(HKEY_CLASSES_ROOT, kExtensionKey);
        written = extension.set_default_if_created(kFileType) && written;
        written = extension.set_if_created("Content Type", kContentType) && written;
    }
    {
        const RegistryKey type(HKEY_CLASSES_ROOT, kFileType);
        const RegistryKey icon(type.handle(), "DefaultIcon");
        written = icon.set_default_if_created(program + ",0") && written;
    }
    {
        const RegistryKey type(HKEY_CLASSES_ROOT, kFileType);
        const RegistryKey shell(type.handle(), "shell");
        const RegistryKey open(shell.handle(), "open");
        const RegistryKey command(open.handle(), "command");
        // The shell puts the document's path in place of %1.
        written = command.set_default_if_created("\"" + program + "\" \"%1\"") && written;
    }
    return written;
}

// Tells the shell that associations changed. False when the shell says it could not
// pass this program's association on to the desktop (its path is not text the
// desktop's files can hold); other causes leave the last error alone.
bool notify_shell() {
    SetLastError(ERROR_SUCCESS);
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return GetLastError() != ERROR_NO_UNICODE_TRANSLATION;
}

}  // namespace

void register_file_type() {
    std::string program;
    // A cut path would register a program that does not exist: nothing is written.
    const bool written = program_path(&program) && write_entries(program);
    const bool desktopTold = notify_shell();
    if (written && !desktopTold) {
        MessageBoxA(mainWindow,
                    "Error: Could not make the desktop association for .qkf files: the path of "
                    "this application is not valid UTF-8 text. The registry association was "
                    "written.",
                    "Error...", MB_OK | MB_ICONWARNING);
    } else if (written) {
        MessageBoxA(mainWindow, "Successfully Associated this application with .qkf files.\n",
                    "Worked", MB_OK | MB_ICONINFORMATION);
    } else {
        MessageBoxA(mainWindow, "Error: Could not write the .qkf file association to the registry",
                    "Error...", MB_OK | MB_ICONERROR);
    }
}

void unregister_file_type() {
    if (SHDeleteKeyA(HKEY_CLASSES_ROOT, "qkFont.Open\\") != ERROR_SUCCESS) {
        MessageBoxA(nullptr, "Error Couldnt Delete Registry Entry", "Error...",
                    MB_OK | MB_ICONERROR);
    }
    if (SHDeleteKeyA(HKEY_CLASSES_ROOT, ".qkf\\") != ERROR_SUCCESS) {
        MessageBoxA(nullptr, "Error: Could not delete file extension registry entry", "Error...",
                    MB_OK | MB_ICONWARNING);
        return;
    }
    notify_shell();
    MessageBoxA(mainWindow, "Successfully UnAssociated this application with .qkf files.\n",
                "Worked", MB_OK | MB_ICONINFORMATION);
}
