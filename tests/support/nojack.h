// The environment for a program that a test may kill while it starts: JACK's client stays
// closed (see nojack.c). ZEPHRA_NOJACK is the preload library's path.
#pragma once

#include <QProcessEnvironment>

inline void keepJackClosed(QProcessEnvironment& env)
{
    env.insert("LD_PRELOAD", QStringLiteral(ZEPHRA_NOJACK));
    // The preloaded library comes before the sanitizer runtime in the load order.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", asan.isEmpty() ? QStringLiteral("verify_asan_link_order=0")
                                              : asan + QStringLiteral(":verify_asan_link_order=0"));
}
