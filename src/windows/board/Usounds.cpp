/*
 * Turns a game event into a sound file name and hands its full path to a replaceable player, which
 * by default decodes the file as wave data and plays it through the sound server. Nothing plays
 * while the options window is missing or has sound off.
 */
#include "board/Usounds.h"

#include "board/Usounds_Pulse.h"
#include "screens/UOptionen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void playThroughServer(const QString &path)
{
    // A missing or unreadable file, or no sound server, plays nothing, silently.
    QFile file(path);
    TWaveSound sound;
    if (!file.open(QIODevice::ReadOnly) || !ParseWave(file.readAll(), sound) || sound.Frames() == 0)
        return;
    PlayThroughSoundServer(sound, QFileInfo(path).fileName());
}

std::function<void(const QString &)> &player()
{
    static std::function<void(const QString &)> p = playThroughServer;
    return p;
}
} // namespace

void SetSoundPlayer(std::function<void(const QString &path)> p)
{
    // An empty function puts the default back, so the call in PlaySoundFile always has a target.
    player() = p ? std::move(p) : playThroughServer;
}

void PlaySoundFile(const QString &name)
{
    if (!FormOpt || !FormOpt->IsSoundOn())
        return;
    player()(QDir::current().absoluteFilePath(name));
}

void PlayWrongSound()
{
    PlaySoundFile(QStringLiteral("falsch.wav"));
}
void PlayGameOverSound()
{
    PlaySoundFile(QStringLiteral("gameover.wav"));
}
void PlayPointSound()
{
    PlaySoundFile(QStringLiteral("pkt.wav"));
}
void PlayGameStartSound()
{
    PlaySoundFile(QStringLiteral("gamestart.wav"));
}
void PlayNewPlayerSound()
{
    PlaySoundFile(QStringLiteral("newgamer.wav"));
}
