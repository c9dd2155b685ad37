// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt Test run on offscreen screens of given sizes, described as the
// offscreen platform's configuration file takes them.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The file is named without its folder: on Windows a path's drive ("C:")
// would cut the platform's options, which are parted at colons.
template <typename Test>
int RunOnScreens(const QByteArray& screens, int argc, char** argv)
{
    QTemporaryDir folder;
    const QString started = QDir::currentPath();
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    const QString config = QStringLiteral("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(screens);
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication application(argc, argv);
    // The log's name is given from where the program was started.
    QDir::setCurrent(started);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
