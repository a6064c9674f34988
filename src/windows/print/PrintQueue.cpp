#include "print/PrintQueue.h"

#include <QFile>
#include <QStringList>
#include <cups/cups.h>

namespace {
struct TQueueState {
    bool Missing = false; // the print system knows no such queue
    bool Stopped = false;
    // The administrator's reason for the queue's state (cupsdisable -r,
    // cupsreject -r) or the device's last word; empty when there is none.
    QString Message;
};

// The print system's own stand-ins for a state message that nobody gave: they
// only repeat in English what the German sentence already says.
bool isDefaultMessage(const QString &m)
{
    return m == QLatin1String("Paused") || m == QLatin1String("Rejecting Jobs");
}

TQueueState queueState(const QByteArray &queue)
{
    TQueueState s;
    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         queue.constData()) != HTTP_URI_STATUS_OK)
        return s;
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return s;
    s.Missing = ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            s.Stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
            s.Message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
            if (isDefaultMessage(s.Message))
                s.Message.clear();
        }
    }
    ippDelete(response);
    return s;
}

// A sentence, and the queue's own message below it where there is one.
QString withMessage(const QString &sentence, const TQueueState &state)
{
    return state.Message.isEmpty() ? sentence : sentence + QLatin1Char('\n') + state.Message;
}

QString refusal(ipp_status_t status, const QByteArray &queue, bool &gone)
{
    // A queue removed since it was chosen is not always told as such: the
    // client may stumble earlier, on the queue's details.
    const TQueueState state = queueState(queue);
    if (status == IPP_STATUS_ERROR_NOT_FOUND || state.Missing) {
        gone = true;
        return QStringLiteral("Der Drucker ist nicht mehr vorhanden.");
    }
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return withMessage(QStringLiteral("Der Drucker nimmt zurzeit keine Druckaufträge an."), state);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("Sie haben keine Berechtigung, auf diesem Drucker zu drucken.");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("Das Drucksystem ist nicht erreichbar.");
    default:
        break;
    }
    // The print system's own sentence is English; its number still tells an
    // administrator what happened.
    return QStringLiteral("Das Drucksystem hat den Druckauftrag abgelehnt (Fehler 0x%1).")
        .arg(int(status), 4, 16, QLatin1Char('0'));
}
} // namespace

TPrintJobResult SubmitPdfJob(const QString &queue, const QString &pdfFile, const QString &title,
                             const std::vector<std::pair<QByteArray, QByteArray>> &options)
{
    int count = 0;
    cups_option_t *list = nullptr;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &list);
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    TPrintJobResult r;
    r.JobId = cupsPrintFile(name.constData(), QFile::encodeName(pdfFile).constData(), title.toUtf8().constData(), count,
                            list);
    // Read before the next request to the print system replaces it.
    const ipp_status_t status = cupsLastError();
    cupsFreeOptions(count, list);
    if (r.JobId <= 0) {
        r.JobId = 0;
        r.Reason = refusal(status, name, r.Gone);
        return r;
    }
    // A stopped queue takes the job and keeps it until it is started again,
    // which may be never: the user must know the page is not coming.
    const TQueueState state = queueState(name);
    if (state.Stopped)
        r.Waiting = withMessage(
            QStringLiteral("Der Drucker \"%1\" ist angehalten. Der Druckauftrag wartet, bis der Drucker wieder "
                           "freigegeben wird.")
                .arg(queue.section(QLatin1Char('/'), 0, 0)),
            state);
    return r;
}
