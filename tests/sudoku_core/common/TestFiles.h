#pragma once
// The tests' small file helpers: bytes written as hex digits, a file's bytes
// read or written whole, and an INI file loaded.

#include "files/UIniFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// "0a0b 0c" to its bytes; spaces only separate.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A file's bytes; "<missing>" when it cannot be read, so a missing file never
// compares equal to an empty one.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces a file's contents; false when it could not be written whole.
inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline TIniFile loadedIni(const QString &path)
{
    TIniFile ini(path);
    ini.Load();
    return ini;
}
