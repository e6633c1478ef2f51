// Numbers of the resources in test_resources.rc, shared by the script and the tests.
#ifndef TEST_RESOURCE_IDS_H
#define TEST_RESOURCE_IDS_H

#define IDR_MAIN_MENU 101
#define IDI_QK 102
#define IDB_TRUE_COLOUR 103
#define IDB_SIXTEEN_COLOURS 104
#define IDB_TOP_DOWN 105
#define IDB_TRUNCATED 106
#define IDB_BACKSLASH_PATH 107
#define IDI_SIZES 110

#define ID_FILE_NEW 40003
#define ID_FILE_OPEN 40004
#define ID_FILE_EXIT 40001
#define ID_EXIT_AGAIN ID_FILE_EXIT
#define ID_HELP_ABOUT 40002

#endif
