// expect: FNERR_BUFFERTOOSMALL
// The dialogs' error codes are declared in <cderr.h>, which <commdlg.h> does not include.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commdlg.h>

bool too_small() { return CommDlgExtendedError() == FNERR_BUFFERTOOSMALL; }
