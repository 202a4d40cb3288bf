// The environment for a program that a test may kill while it starts: JACK's client stays
// closed (see nojack.c). ZEPHRA_NOJACK is the preload library's path.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

inline void keepJackClosed(QProcessEnvironment& env)
{
    env.insert("LD_PRELOAD", QStringLiteral(ZEPHRA_NOJACK));
    // The preloaded library comes before the sanitizer runtime in the load order.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", asan.isEmpty() ? QStringLiteral("verify_asan_link_order=0")
                                              : asan + QStringLiteral(":verify_asan_link_order=0"));
}

// Runs one test function of the running test program again, in a copy of it where opening
// JACK's client hangs (ZEPHRA_JACK_HANGS, see nojack.c). Empty when the copy passed, else
// what it printed.
inline QString failureWithHangingJack(const QString& testFunction)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    keepJackClosed(env);
    env.insert("ZEPHRA_JACK_HANGS", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {testFunction});
    if (!child.waitForFinished(50000))
        return QStringLiteral("the copy did not end in time");
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return QString();
    const QString output = QString::fromLocal8Bit(child.readAll());
    return output.isEmpty() ? QStringLiteral("the copy failed") : output;
}
