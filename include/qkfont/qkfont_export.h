/* What the qkFont libraries export. The shared libraries are built with every
 * symbol hidden, so only the functions marked QKF_API form their interface. */
#ifndef QKFONT_EXPORT_H
#define QKFONT_EXPORT_H

#if defined(_WIN32)
#define QKF_API
#elif defined(__GNUC__) || defined(__clang__)
#define QKF_API __attribute__((visibility("default")))
#else
#define QKF_API
#endif

#endif /* QKFONT_EXPORT_H */
