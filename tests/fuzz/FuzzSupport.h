#pragma once
// What every fuzz target shares: a failed promise that stops the run with a message libFuzzer keeps
// beside the reproducer, the Qt application object some readers need, and a private home for files.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Prints what broke and aborts, so libFuzzer saves the input as a crash.
[[noreturn]] void fail(const char* condition, const char* file, int line, const QString& detail = {});

// One QCoreApplication for the whole run, on the offscreen platform, with its configuration and
// runtime folders pointed at a private temporary folder that is removed at exit.
void startApplication();

// The private folder startApplication made.
QString scratchFolder();

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz

#define FUZZ_CHECK(condition, ...)                                                                           \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::fuzz::fail(#condition, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__);                         \
    } while (false)
