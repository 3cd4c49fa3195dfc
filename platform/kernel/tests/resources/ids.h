// Ids shared by the kernel tests and their resource script.
#ifndef PLATFORM_KERNEL_TESTS_IDS_H
#define PLATFORM_KERNEL_TESTS_IDS_H

#define IDS_HELLO 100
#define IDS_CAFE (IDS_HELLO + 1)
#define IDS_ESCAPES 0x11 /* 17 */
#define RES_BYTES 5

#endif
