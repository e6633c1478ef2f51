// Resource numbers and menu command ids of the editor, shared by the resource
// script and the window code.
#pragma once

#define IDR_MAIN_MENU 101
#define IDI_QKFONT 102
#define IDB_ERASER 103
#define IDB_ERASER_PRESSED 104
#define IDB_PENCIL 105
#define IDB_PENCIL_PRESSED 106
#define IDB_FILL 107
#define IDB_FILL_PRESSED 108
#define IDB_BANNER 109

#define ID_FILE_EXIT 40001
#define ID_HELP_ABOUT 40002
#define ID_FILE_NEW 40003
#define ID_FILE_OPEN 40004
#define ID_FILE_SAVE 40005
#define ID_FILE_SAVE_AS 40006
#define ID_EDIT_OPTIONS 40007
#define ID_EDIT_SET_TRANSPARENT 40008
#define ID_EDIT_INSERT_BITMAP 40009
#define ID_EDIT_CONVERT_FONT 40010
