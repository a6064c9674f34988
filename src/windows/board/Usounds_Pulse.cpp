#include "board/Usounds_Pulse.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <list>
#include <memory>

namespace {
// How long a link may take to come up before it is given up; a server that
// accepts but never answers (stopped, hanging) must not hold cues forever.
constexpr int kConnectMs = 3000;
// A cue that waited longer than this for the link is no longer about the
// moment it was played for, and is dropped.
constexpr int kFreshMs = 1000;
// A server that has not taken a new stream after this long hangs: the link
// is given up, and the server drops what it was sent on it.
constexpr int kStreamStartMs = 2000;
// At most this many cues wait for a link that is coming up.
constexpr int kMaxWaiting = 5;
// A stream still there this long after its sound should have ended is
// closed, whatever the server does.
constexpr int kStreamSlackMs = 3000;

class TPulseLoop;
} // namespace

// The main-loop events the client library asks for, carried by Qt's socket
// notifiers and timers. A freed event stays until the next pass of the event
// loop, because the library frees events from inside their own callbacks.
struct pa_io_event {
    TPulseLoop *Loop;
    int Fd;
    pa_io_event_cb_t Callback;
    void *Userdata;
    pa_io_event_destroy_cb_t Destroy = nullptr;
    std::unique_ptr<QSocketNotifier> Read{}, Write{};
    bool Dead = false;
};
struct pa_time_event {
    TPulseLoop *Loop;
    pa_time_event_cb_t Callback;
    void *Userdata;
    pa_time_event_destroy_cb_t Destroy = nullptr;
    std::unique_ptr<QTimer> Timer{};
    timeval When{};
    bool Dead = false;
};
struct pa_defer_event {
    TPulseLoop *Loop;
    pa_defer_event_cb_t Callback;
    void *Userdata;
    pa_defer_event_destroy_cb_t Destroy = nullptr;
    std::unique_ptr<QTimer> Timer{}; // interval 0: once every pass while enabled
    bool Dead = false;
};

namespace {
// The client library's main loop on top of the Qt event loop of the thread
// that made it.
class TPulseLoop : public QObject {
public:
    TPulseLoop()
    {
        m_api.userdata = this;
        m_api.io_new = ioNew;
        m_api.io_enable = ioEnable;
        m_api.io_free = [](pa_io_event *e) { e->Loop->retire(e); };
        m_api.io_set_destroy = [](pa_io_event *e, pa_io_event_destroy_cb_t cb) { e->Destroy = cb; };
        m_api.time_new = timeNew;
        m_api.time_restart = timeRestart;
        m_api.time_free = [](pa_time_event *e) { e->Loop->retire(e); };
        m_api.time_set_destroy = [](pa_time_event *e, pa_time_event_destroy_cb_t cb) { e->Destroy = cb; };
        m_api.defer_new = deferNew;
        m_api.defer_enable = [](pa_defer_event *e, int on) { on ? e->Timer->start() : e->Timer->stop(); };
        m_api.defer_free = [](pa_defer_event *e) { e->Loop->retire(e); };
        m_api.defer_set_destroy = [](pa_defer_event *e, pa_defer_event_destroy_cb_t cb) { e->Destroy = cb; };
        m_api.quit = [](pa_mainloop_api *, int) {};
        m_reaper.setSingleShot(true);
        m_reaper.setInterval(0);
        connect(&m_reaper, &QTimer::timeout, this, &TPulseLoop::reap);
    }
    // Whatever the library has not freed by now goes with the loop.
    ~TPulseLoop() override
    {
        for (auto &e : m_io)
            e->Dead = true;
        for (auto &e : m_time)
            e->Dead = true;
        for (auto &e : m_defer)
            e->Dead = true;
        reap();
    }

    pa_mainloop_api *Api() { return &m_api; }

private:
    static TPulseLoop *of(pa_mainloop_api *a) { return static_cast<TPulseLoop *>(a->userdata); }

    static pa_io_event *ioNew(pa_mainloop_api *a, int fd, pa_io_event_flags_t events, pa_io_event_cb_t cb,
                              void *userdata)
    {
        TPulseLoop *loop = of(a);
        auto e = std::make_unique<pa_io_event>(pa_io_event{loop, fd, cb, userdata});
        pa_io_event *raw = e.get();
        auto notifier = [loop, raw](QSocketNotifier::Type type, pa_io_event_flags_t flag) {
            auto n = std::make_unique<QSocketNotifier>(raw->Fd, type);
            n->setEnabled(false);
            QObject::connect(n.get(), &QSocketNotifier::activated, loop, [loop, raw, flag] {
                if (!raw->Dead)
                    raw->Callback(&loop->m_api, raw, raw->Fd, flag, raw->Userdata);
            });
            return n;
        };
        e->Read = notifier(QSocketNotifier::Read, PA_IO_EVENT_INPUT);
        e->Write = notifier(QSocketNotifier::Write, PA_IO_EVENT_OUTPUT);
        loop->m_io.push_back(std::move(e));
        ioEnable(raw, events);
        return raw;
    }
    static void ioEnable(pa_io_event *e, pa_io_event_flags_t events)
    {
        e->Read->setEnabled(!e->Dead && (events & PA_IO_EVENT_INPUT));
        e->Write->setEnabled(!e->Dead && (events & PA_IO_EVENT_OUTPUT));
    }

    // The library's times are wall-clock times, or monotonic ones marked
    // in the microseconds' top bits.
    static int msUntil(const timeval &when)
    {
        constexpr suseconds_t kMonotonicMark = suseconds_t(1) << 30;
        timeval at = when;
        pa_usec_t now;
        if (at.tv_usec & kMonotonicMark) {
            at.tv_usec &= ~kMonotonicMark;
            now = pa_rtclock_now();
        } else {
            timeval wall;
            pa_gettimeofday(&wall);
            now = pa_timeval_load(&wall);
        }
        const pa_usec_t due = pa_timeval_load(&at);
        return due > now ? int(std::min<pa_usec_t>((due - now + 999) / 1000, 24 * 3600 * 1000)) : 0;
    }
    static pa_time_event *timeNew(pa_mainloop_api *a, const timeval *tv, pa_time_event_cb_t cb, void *userdata)
    {
        TPulseLoop *loop = of(a);
        auto e = std::make_unique<pa_time_event>(pa_time_event{loop, cb, userdata});
        pa_time_event *raw = e.get();
        e->Timer = std::make_unique<QTimer>();
        e->Timer->setSingleShot(true);
        e->Timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(e->Timer.get(), &QTimer::timeout, loop, [loop, raw] {
            if (!raw->Dead)
                raw->Callback(&loop->m_api, raw, &raw->When, raw->Userdata);
        });
        loop->m_time.push_back(std::move(e));
        timeRestart(raw, tv);
        return raw;
    }
    static void timeRestart(pa_time_event *e, const timeval *tv)
    {
        if (!tv || e->Dead) {
            e->Timer->stop();
            return;
        }
        e->When = *tv;
        e->Timer->start(msUntil(*tv));
    }
    static pa_defer_event *deferNew(pa_mainloop_api *a, pa_defer_event_cb_t cb, void *userdata)
    {
        TPulseLoop *loop = of(a);
        auto e = std::make_unique<pa_defer_event>(pa_defer_event{loop, cb, userdata});
        pa_defer_event *raw = e.get();
        e->Timer = std::make_unique<QTimer>();
        e->Timer->setInterval(0);
        QObject::connect(e->Timer.get(), &QTimer::timeout, loop, [loop, raw] {
            if (!raw->Dead)
                raw->Callback(&loop->m_api, raw, raw->Userdata);
        });
        e->Timer->start();
        loop->m_defer.push_back(std::move(e));
        return raw;
    }

    void retire(pa_io_event *e)
    {
        ioEnable(e, PA_IO_EVENT_NULL);
        retired(e);
    }
    void retire(pa_time_event *e)
    {
        e->Timer->stop();
        retired(e);
    }
    void retire(pa_defer_event *e)
    {
        e->Timer->stop();
        retired(e);
    }
    template <class E> void retired(E *e)
    {
        e->Dead = true;
        if (e->Destroy)
            e->Destroy(&m_api, e, e->Userdata);
        e->Destroy = nullptr;
        m_reaper.start();
    }
    template <class E> static void sweep(std::list<std::unique_ptr<E>> &events)
    {
        events.remove_if([](const std::unique_ptr<E> &e) { return e->Dead; });
    }
    void reap()
    {
        sweep(m_io);
        sweep(m_time);
        sweep(m_defer);
    }

    pa_mainloop_api m_api{};
    std::list<std::unique_ptr<pa_io_event>> m_io;
    std::list<std::unique_ptr<pa_time_event>> m_time;
    std::list<std::unique_ptr<pa_defer_event>> m_defer;
    QTimer m_reaper;
};

struct TCue {
    TWaveSound Sound;
    QString Name;
    QDeadlineTimer Fresh{kFreshMs};
    bool Retried = false; // sent once more after its link broke
};

// One playing cue: its stream, fed from memory, closed once drained.
struct TCueStream {
    TCue Cue;
    pa_stream *Stream = nullptr;
    pa_operation *Drain = nullptr;
    qsizetype Sent = 0;
    bool Started = false; // the server took the stream
    QElapsedTimer Played;
    QDeadlineTimer Until; // closed by then, whatever the server does
};

pa_sample_format_t sampleFormat(TWaveSound::TSampleKind kind)
{
    switch (kind) {
    case TWaveSound::UInt8:
        return PA_SAMPLE_U8;
    case TWaveSound::Int16:
        return PA_SAMPLE_S16LE;
    case TWaveSound::Int32:
        return PA_SAMPLE_S32LE;
    case TWaveSound::Float32:
        return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

// The program's link to the sound server and the cues playing on it.
class TCueServer : public QObject {
public:
    TCueServer()
    {
        m_connectLimit.setSingleShot(true);
        connect(&m_connectLimit, &QTimer::timeout, this, [this] { linkBroke(); });
        m_disposer.setSingleShot(true);
        m_disposer.setInterval(0);
        connect(&m_disposer, &QTimer::timeout, this, &TCueServer::dispose);
        connect(&m_overdue, &QTimer::timeout, this, [this] {
            for (auto it = m_streams.begin(); it != m_streams.end();) {
                TCueStream *s = (it++)->get();
                if (!s->Started && s->Played.hasExpired(kStreamStartMs)) {
                    linkBroke();
                    return;
                }
                if (s->Until.hasExpired())
                    close(s);
            }
        });
    }
    ~TCueServer() override
    {
        while (!m_streams.empty())
            close(m_streams.front().get());
        dropContext();
        dispose();
    }

    void Play(TCue cue)
    {
        if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY) {
            start(std::move(cue));
            return;
        }
        if (m_waiting.size() >= kMaxWaiting)
            m_waiting.removeFirst();
        m_waiting.append(std::move(cue));
        if (!m_context)
            link();
    }

private:
    static TCueServer *of(void *userdata) { return static_cast<TCueServer *>(userdata); }

    void link()
    {
        const QByteArray app = QCoreApplication::applicationName().toUtf8();
        m_context = pa_context_new(m_loop.Api(), app.isEmpty() ? "Sudoku" : app.constData());
        if (!m_context) {
            m_waiting.clear();
            return;
        }
        pa_context_set_state_callback(m_context, contextState, this);
        m_connectLimit.start(kConnectMs);
        // Starting a server is the desktop's business, not a game's.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            linkBroke();
    }

    static void contextState(pa_context *c, void *userdata)
    {
        TCueServer *self = of(userdata);
        if (c != self->m_context)
            return;
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY: {
            self->m_connectLimit.stop();
            const QList<TCue> waiting = std::exchange(self->m_waiting, {});
            for (const TCue &cue : waiting)
                if (!cue.Fresh.hasExpired())
                    self->start(cue);
            break;
        }
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->linkBroke();
            break;
        default:
            break;
        }
    }

    // The link is gone, or never came up. Cues that had just been sent on a
    // link that only looked alive (the server went while nothing was
    // playing) get one more try on a new link; everything else is dropped.
    void linkBroke()
    {
        m_connectLimit.stop();
        QList<TCue> again;
        for (auto it = m_streams.begin(); it != m_streams.end();) {
            TCueStream *s = (it++)->get();
            if (!s->Started && !s->Cue.Retried && !s->Cue.Fresh.hasExpired()) {
                again.append(s->Cue);
                again.last().Retried = true;
            }
            close(s);
        }
        m_waiting.clear();
        dropContext();
        // From the event loop, not from inside the library's callback.
        if (!again.isEmpty())
            QTimer::singleShot(0, this, [this, again] {
                for (const TCue &cue : again)
                    if (!cue.Fresh.hasExpired())
                        Play(cue);
            });
    }

    void dropContext()
    {
        if (!m_context)
            return;
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        m_oldContexts.append(std::exchange(m_context, nullptr));
        m_disposer.start();
    }

    void start(TCue cue)
    {
        pa_sample_spec spec{sampleFormat(cue.Sound.Kind), uint32_t(cue.Sound.Rate), uint8_t(cue.Sound.Channels)};
        if (!pa_sample_spec_valid(&spec) || cue.Sound.Samples.isEmpty())
            return;
        pa_stream *stream = pa_stream_new(m_context, cue.Name.toUtf8().constData(), &spec, nullptr);
        if (!stream)
            return;
        auto owned = std::make_unique<TCueStream>();
        TCueStream *s = owned.get();
        s->Stream = stream;
        s->Cue = std::move(cue);
        m_streams.push_back(std::move(owned));
        pa_stream_set_state_callback(stream, streamState, this);
        pa_stream_set_write_callback(stream, streamWrite, this);
        s->Played.start();
        s->Until.setRemainingTime(s->Cue.Sound.DurationMs() + kStreamSlackMs);
        if (!m_overdue.isActive())
            m_overdue.start(500);
        // The whole sound goes to the server at once where its buffer takes
        // it, so a busy program cannot starve the stream halfway.
        const uint32_t size = uint32_t(s->Cue.Sound.Samples.size());
        const pa_buffer_attr attr{uint32_t(-1), size, uint32_t(-1), uint32_t(-1), uint32_t(-1)};
        if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
            close(s);
    }

    TCueStream *find(pa_stream *stream) const
    {
        for (const auto &s : m_streams)
            if (s->Stream == stream)
                return s.get();
        return nullptr;
    }

    static void streamState(pa_stream *stream, void *userdata)
    {
        TCueServer *self = of(userdata);
        TCueStream *s = self->find(stream);
        if (!s)
            return;
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            // A server that took too long to answer gets no stale cue.
            if (s->Cue.Fresh.hasExpired())
                self->close(s);
            else
                s->Started = true;
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            self->close(s);
            break;
        default:
            break;
        }
    }

    static void streamWrite(pa_stream *stream, size_t bytes, void *userdata)
    {
        TCueServer *self = of(userdata);
        TCueStream *s = self->find(stream);
        if (!s)
            return;
        const QByteArray &data = s->Cue.Sound.Samples;
        const size_t n = std::min<size_t>(bytes, size_t(data.size() - s->Sent));
        if (n > 0 && pa_stream_write(stream, data.constData() + s->Sent, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            self->close(s);
            return;
        }
        s->Sent += qsizetype(n);
        if (s->Sent < data.size())
            return;
        // All sent: the stream closes once the server has played it out.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        s->Drain = pa_stream_drain(stream, drained, userdata);
        if (!s->Drain)
            self->close(s);
    }

    static void drained(pa_stream *stream, int, void *userdata)
    {
        TCueServer *self = of(userdata);
        if (TCueStream *s = self->find(stream))
            self->close(s);
    }

    // Closes the stream; the library lets go of it on the next pass of the
    // event loop, since this may run inside one of its callbacks.
    void close(TCueStream *s)
    {
        pa_stream_set_state_callback(s->Stream, nullptr, nullptr);
        pa_stream_set_write_callback(s->Stream, nullptr, nullptr);
        if (s->Drain) {
            if (pa_operation_get_state(s->Drain) == PA_OPERATION_RUNNING)
                pa_operation_cancel(s->Drain);
            pa_operation_unref(s->Drain);
        }
        m_oldStreams.append(s->Stream);
        m_streams.remove_if([s](const std::unique_ptr<TCueStream> &p) { return p.get() == s; });
        if (m_streams.empty())
            m_overdue.stop();
        m_disposer.start();
    }

    void dispose()
    {
        for (pa_stream *stream : std::exchange(m_oldStreams, {})) {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_CREATING || state == PA_STREAM_READY)
                pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        for (pa_context *context : std::exchange(m_oldContexts, {})) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
    }

    // First member: it goes last, after the library has let go of its events.
    TPulseLoop m_loop;
    pa_context *m_context = nullptr;
    QList<TCue> m_waiting; // played while the link was coming up
    std::list<std::unique_ptr<TCueStream>> m_streams;
    QList<pa_stream *> m_oldStreams;
    QList<pa_context *> m_oldContexts;
    QTimer m_connectLimit;
    QTimer m_disposer;
    QTimer m_overdue; // closes streams the server never finished
};

TCueServer *&cueServer()
{
    static TCueServer *server = nullptr;
    return server;
}
} // namespace

void PlayThroughSoundServer(const TWaveSound &sound, const QString &name)
{
    if (!QCoreApplication::instance())
        return;
    TCueServer *&server = cueServer();
    if (!server) {
        server = new TCueServer;
        // Gone with the application object, while its event loop still stands.
        qAddPostRoutine([] { delete std::exchange(cueServer(), nullptr); });
    }
    server->Play(TCue{sound, name});
}
