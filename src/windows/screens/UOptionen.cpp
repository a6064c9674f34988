/*
 * Builds and runs the options window, with three tabs for appearance, other settings and
 * connection, an OK footer, and a hidden picture bank. Every user change is saved at once through
 * RegWriteInteger or RegWriteString and then pushed to the live program. Colours reach widgets in
 * any window through a "colourRole" property that ApplyColours reads, and bank pictures reach them
 * through a "skinPicture" property that ApplySkin reads. The free routines let other windows tag
 * widgets, map player slots to colour pictures, and build a default nickname.
 */
#include "screens/UOptionen.h"

#include "board/UFeld.h"
#include "board/UMeldung.h"
#include "board/UQuadrivo.h"
#include "board/USonstiges_Desktop.h"
#include "net/UNETZ.h"
#include "screens/UStart.h"
#include "settings/USonstiges.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QHostInfo>

// Stays null until it is assigned elsewhere; DistributePlayerColours does nothing while it is
// null.
TFormOpt *FormOpt = nullptr;

namespace {
constexpr int kWidth = 430;
constexpr const char *kColourRole = "colourRole";

// Returns false when no main window exists, so clicks then act normally.
bool inHelpMode()
{
    return Form1 && Form1->HelpCursor == -20;
}

// Makes a bold 8-point label of fixed height 16, owned by the parent; only the width varies
// between callers.
TLabel *heading(QWidget *parent, const QString &text, int x, int y, int w = 150)
{
    auto *l = new TLabel(parent, text);
    l->SetFontSize(8, true);
    l->setGeometry(x, y, w, 16);
    return l;
}

// Black text on light colours, white on dark ones.
QColor textColourOn(int32_t bgr)
{
    const QColor c = ColorFromBGR(bgr);
    // Uses weighted brightness: yellow (255,255,0) gives (76245+149685)/1000 = 225, so the text is
    // black; pure blue (0,0,255) gives 29, so the text is white.
    return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000 >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

// Sets both the background and a readable text colour, for panels that show a caption.
void colourPanel(TPanel *panel, int32_t bgr)
{
    panel->SetColor(ColorFromBGR(bgr));
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText, textColourOn(bgr));
    panel->setPalette(pal);
}

// A TPanel only gets its colour set, and its text colour is left alone; other widgets need
// autoFillBackground, or the Window palette colour would not be painted.
void colourWidget(QWidget *w, int32_t bgr)
{
    if (auto *panel = qobject_cast<TPanel *>(w)) {
        panel->SetColor(ColorFromBGR(bgr));
        return;
    }
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ColorFromBGR(bgr));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}
} // namespace

// ---- shared routines of the unit ----------------------------------------------

void SetColourRole(QWidget *w, TColourRole role)
{
    // Stores the role as a string that ApplyColours matches; any role other than Field becomes
    // "menu", and a null widget is ignored.
    if (w)
        w->setProperty(kColourRole, role == TColourRole::Field ? QStringLiteral("field") : QStringLiteral("menu"));
}

// Maps a player slot to one of the eight colour pictures: the own slot gets picture 1, and the
// others count upward while skipping the own slot. With own slot 3, slot 1 gives 2, slot 2 gives
// 3, slot 4 gives 4 and slot 8 gives 8. Slots outside 1..8 give 0.
int PlayerColourPicture(int slot, int myPlayerNo)
{
    if (slot < 1 || slot > 8)
        return 0;
    if (slot == myPlayerNo)
        return 1;
    int k = 1;
    for (int s = 1; s <= slot; ++s)
        if (s != myPlayerNo)
            ++k;
    // With no own slot the last slot would need a ninth picture: it keeps its colour.
    return k <= 8 ? k : 0;
}

// Copies each chosen picture's Tag, a BGR colour, into the player's colour; slots that map to 0
// keep their current colour.
void DistributePlayerColours()
{
    if (!Form1 || !FormOpt)
        return;
    // With no network object the player number is 0, so slot 8 maps to 0 and keeps its colour.
    const int me = NETZ ? NETZ->MyPlayerNo : 0;
    for (int slot = 1; slot <= 8; ++slot)
        if (const int pic = PlayerColourPicture(slot, me))
            Form1->Players[slot].Color = FormOpt->ColourImage(pic)->Tag;
}

// Cuts the host name to kMaxNickLength, the same limit that NickNameChange enforces.
QString DefaultNickname(const QString &hostName)
{
    return hostName.left(kMaxNickLength);
}

QString DefaultNickname()
{
    return DefaultNickname(QHostInfo::localHostName());
}

// ---- the window -------------------------------------------------------------------

TFormOpt::TFormOpt(QWidget *parent)
    : TOptionWindow(parent, QStringLiteral("Optionen"), QStringLiteral("Optionen :"), kWidth)
{
    // The bank must exist before the controls, because the switch pictures copy pic_box and
    // showSwitch reads Pic_hacken and pic_box.
    buildPictureBank();
    buildControls();
    FormCreate();
}

void TFormOpt::buildControls()
{
    // Hidden labels whose Tag holds each switch's state (0 or 1); Farbig_1Click reads them to
    // toggle.
    auto marker = [this] {
        auto *l = new TLabel(this);
        l->hide();
        return l;
    };
    FabM = marker();
    tastaturM = marker();
    soundM = marker();

    Panel_Aussehen = addTab(1, QStringLiteral("Aussehen"), IM_Aussehen, Tab_Aussehen);
    Panel_Sonstiges = addTab(2, QStringLiteral("Sonstiges"), IM_Sonstiges, Tab_Sonstiges);
    Panel_Verbindung = addTab(3, QStringLiteral("Verbindung"), IM_Verbindung, tab_verbindung);

    // Each switch has a 16x16 picture and a caption with the same Tag, so a click on either goes
    // through one handler; y+1 lines the picture up with the 18-pixel caption.
    auto switchPicture = [this](QWidget *parent, int tag, int x, int y) {
        auto *im = new TImage(parent);
        im->Tag = tag;
        im->setGeometry(x, y + 1, 16, 16);
        im->setCursor(Qt::PointingHandCursor);
        im->SetPicture(pic_box->Picture());
        connect(im, &TImage::Click, this, [this, im] { Farbig_1Click(im); });
        connect(im, &TImage::MouseMove, this,
                [this, im](Qt::KeyboardModifiers shift, int, int) { BTC91MouseMove(im, shift); });
        return im;
    };
    auto switchCaption = [this](QWidget *parent, int tag, const QString &text, int x, int y, int w) {
        auto *l = new TLabel(parent, text);
        l->Tag = tag;
        l->setGeometry(x, y, w, 18);
        l->SetFontSize(8, true);
        MakeCaptionButton(l, 10, 8, true);
        connect(l, &TLabel::Click, this, [this, l] { Farbig_1Click(l); });
        connect(l, &TLabel::MouseMove, this,
                [this, l](Qt::KeyboardModifiers shift, int, int) { BTC91MouseMove(l, shift); });
        return l;
    };
    // Places the caption at x 170 and the spin edit at x 330; only the spin edit is returned.
    auto spin = [](QWidget *parent, const QString &caption, int lo, int hi, int value, int y) {
        auto *l = new TLabel(parent, caption);
        l->setGeometry(170, y + 3, 150, 16);
        auto *s = new TSpinEdit(parent, lo, hi, value);
        s->setGeometry(330, y, 50, 22);
        return s;
    };

    // ---- appearance ----
    heading(Panel_Aussehen, QStringLiteral("Farben :"), 10, 6);
    struct TColourDef {
        TPanel **Panel;
        const char *Caption;
    };
    // Each entry holds the address of the member that the new panel is stored in, so the loop
    // fills all six panel fields; rows fall 27 pixels apart: 26, 53, …, 161.
    const TColourDef colours[] = {{&MenueColor, "Menuefarbe"},       {&FeldColor, "Feldfarbe"},
                                  {&TrennColor1, "Trennfarbe1"},     {&TrennColor2, "Trennfarbe2"},
                                  {&Merker1Color, "Farbe Merker 1"}, {&Merker2Color, "Farbe Merker 2"}};
    int y = 26;
    for (const TColourDef &c : colours) {
        auto *p = new TPanel(Panel_Aussehen);
        p->setText(QString::fromLatin1(c.Caption));
        p->setAlignment(Qt::AlignCenter);
        p->setGeometry(14, y, 130, 22);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setCursor(Qt::PointingHandCursor);
        // All six panels share one handler, which finds the slot by comparing the sender.
        connect(p, &TPanel::Click, this, [this, p] { MenueColorClick(p); });
        connect(p, &TPanel::MouseMove, this,
                [this, p](Qt::KeyboardModifiers shift, int, int) { BTC91MouseMove(p, shift); });
        *c.Panel = p;
        y += 27;
    }
    heading(Panel_Aussehen, QStringLiteral("Abstände und Schrift :"), 166, 6, 200);
    SpanBlock = spin(Panel_Aussehen, QStringLiteral("Abstand Block"), 1, 15, 6, 26);
    SpanZelle = spin(Panel_Aussehen, QStringLiteral("Abstand Zelle"), 1, 15, 3, 52);
    SizeMerker = spin(Panel_Aussehen, QStringLiteral("Schriftgrösse Merker"), 1, 18, 14, 78);
    SizeMerk = new TLabel(Panel_Aussehen, QStringLiteral("1 2 3 4 5 6 7 8 9"));
    SizeMerk->setGeometry(170, 102, 250, 30);
    SizeZahlen = spin(Panel_Aussehen, QStringLiteral("Schriftgrösse Zahlen"), 1, 24, 8, 134);
    SizeZahl = new TLabel(Panel_Aussehen, QStringLiteral("1 2 3 4 5 6 7 8 9"));
    SizeZahl->setGeometry(170, 158, 250, 40);
    for (TLabel *l : {SizeMerk, SizeZahl})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The preview labels start at the spin defaults, 14 and 8; later changes go through
    // SizeMerkerChange.
    SizeMerk->SetFontSize(SizeMerker->value(), true);
    SizeZahl->SetFontSize(SizeZahlen->value(), true);
    for (TSpinEdit *s : {SpanBlock, SpanZelle})
        connect(s, &QSpinBox::valueChanged, this, [this, s] { SpanBlockChange(s); });
    for (TSpinEdit *s : {SizeMerker, SizeZahlen})
        connect(s, &QSpinBox::valueChanged, this, [this, s] { SizeMerkerChange(s); });

    heading(Panel_Aussehen, QStringLiteral("Spielerfarben :"), 10, 206);
    // im1 is the own colour at x 14; the other seven sit at 90, 120, …, 270, matching picture
    // numbers 2..8 in PlayerColourPicture.
    TImage **pics[] = {&im1, &Im2, &Im3, &Im4, &Im5, &Im6, &Im7, &Im8};
    for (int i = 0; i < 8; ++i) {
        auto *im = new TImage(Panel_Aussehen);
        im->setGeometry(i == 0 ? 14 : 90 + 30 * (i - 1), 226, 24, 24);
        im->setCursor(Qt::PointingHandCursor);
        connect(im, &TImage::Click, this, [this, im] { im1Click(im); });
        connect(im, &TImage::MouseMove, this,
                [this, im](Qt::KeyboardModifiers shift, int, int) { BTC91MouseMove(im, shift); });
        *pics[i] = im;
    }
    (new TLabel(Panel_Aussehen, QStringLiteral("eigene")))->setGeometry(10, 252, 60, 16);
    (new TLabel(Panel_Aussehen, QStringLiteral("andere Spieler")))->setGeometry(90, 252, 200, 16);
    heading(Panel_Aussehen, QStringLiteral("Spielfeld :"), 10, 276);
    // Tags 105, 107 and 108 are what Farbig_1Click switches on.
    Farbig_1 = switchPicture(Panel_Aussehen, 105, 14, 296);
    BTC105 = switchCaption(Panel_Aussehen, 105, QStringLiteral("gefundene Felder farbig"), 36, 296, 200);
    Tastatur_1 = switchPicture(Panel_Aussehen, 107, 250, 296);
    BTC_Tastatur = switchCaption(Panel_Aussehen, 107, QStringLiteral("Tastatur an"), 272, 296, 140);
    Panel_Aussehen->resize(kWidth, 326);

    // ---- other ----
    heading(Panel_Sonstiges, QStringLiteral("Sound :"), 10, 6);
    Sound_1 = switchPicture(Panel_Sonstiges, 108, 14, 26);
    BTC108 = switchCaption(Panel_Sonstiges, 108, QStringLiteral("Sound an"), 36, 26, 140);
    NickName = new TLabeledEdit(Panel_Sonstiges, QStringLiteral("Spielername :"));
    NickName->setGeometry(14, 76, 200, 22);
    NickName->PlaceLabel();
    // Fires on every keystroke, so the name is saved while it is being typed.
    connect(NickName, &QLineEdit::textChanged, this, &TFormOpt::NickNameChange);
    Panel_Sonstiges->resize(kWidth, 112);

    // ---- connection ----
    SelfIp = new TLabeledEdit(Panel_Verbindung, QStringLiteral("Eigene IP :"));
    SelfIp->setGeometry(14, 26, 150, 22);
    SelfIp->setReadOnly(true);
    SelfIp->PlaceLabel();
    Port = new TLabeledEdit(Panel_Verbindung, QStringLiteral("Port :"));
    Port->setGeometry(236, 26, 80, 22);
    Port->PlaceLabel();
    // A default shown until ChgPortClick sets or restores the text.
    Port->setText(QStringLiteral("2401"));
    bt_chg = new TButton(Panel_Verbindung, QStringLiteral("ändern"));
    bt_chg->setGeometry(324, 25, 80, 24);
    // Passes the button as sender, so bad input shows a warning; a null sender takes the quiet
    // path.
    connect(bt_chg, &QPushButton::clicked, this, [this] { ChgPortClick(bt_chg); });
    (new TLabel(Panel_Verbindung, QStringLiteral("Eigene IP Adressen")))->setGeometry(14, 58, 200, 16);
    IPAdressen = new TListBox(Panel_Verbindung);
    IPAdressen->setGeometry(14, 76, 200, 90);
    connect(IPAdressen, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { IPAdressenDblClick(IPAdressen->row(item)); });
    Erklaerung = new TPanel(Panel_Verbindung);
    Erklaerung->setGeometry(4, 172, kWidth - 8, 84);
    Erklaerung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Erklaerung->setMargin(2);
    Erklaerung->setWordWrap(true);
    QFont small = Erklaerung->font();
    small.setPixelSize(10);
    Erklaerung->setFont(small);
    Erklaerung->setText(QStringLiteral("Die eigene IP wird benötigt um in einem grösseren Netzwerk oder \n"
                                       "dem Internet eine Verbindung zu einem anderen Rechner herzustellen. \n"
                                       "In eigene IP Adressen werden alle IP Adressen vom Rechner aufgelistet. \n"
                                       "Zum wechseln der IP Adresse entsprechende IP doppelklicken."));
    Panel_Verbindung->resize(kWidth, 262);

    // ---- footer ----
    bt_schliessen = new TButton(Panel_footer, QStringLiteral("OK"));
    bt_schliessen->setGeometry(kWidth - 90, 8, 80, 24);
    connect(bt_schliessen, &QPushButton::clicked, this, &TFormOpt::schliessenClick);

    // Tagged as menu so that ApplyColours gives the explanation the menu colour.
    SetColourRole(Erklaerung, TColourRole::Menu);
}

TImage *TFormOpt::BankPicture(const QString &name) const
{
    // Looks up a bank picture by object name among Panel1's direct children; returns null before
    // the bank exists or when no name matches.
    return Panel1 ? Panel1->findChild<TImage *>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

TImage *TFormOpt::ColourImage(int p) const
{
    // Index 0 is a placeholder, so picture numbers 1..8 index directly; any other number gives
    // null.
    TImage *const pics[] = {nullptr, im1, Im2, Im3, Im4, Im5, Im6, Im7, Im8};
    return p >= 1 && p <= 8 ? pics[p] : nullptr;
}

// ---- switches ---------------------------------------------------------------------

void TFormOpt::showSwitch(TImage *picture, TLabel *marker, int v)
{
    // Any non-zero value counts as on, and the marker is normalised to 0 or 1.
    marker->Tag = v != 0 ? 1 : 0;
    picture->SetPicture((v != 0 ? Pic_hacken : pic_box)->Picture());
}

void TFormOpt::SetFoundColored(int v)
{
    showSwitch(Farbig_1, FabM, v);
    // Each setter shows the state and saves it under its own registry key.
    RegWriteInteger(QStringLiteral("foundcolored"), v);
}

void TFormOpt::SetSound(int v)
{
    showSwitch(Sound_1, soundM, v);
    RegWriteInteger(QStringLiteral("Sound"), v);
}

void TFormOpt::SetKeyboard(int v)
{
    showSwitch(Tastatur_1, tastaturM, v);
    RegWriteInteger(QStringLiteral("alltastatur"), v);
}

void TFormOpt::Farbig_1Click(QObject *sender)
{
    // No help topic belongs to these switches: in help-click mode a click does nothing.
    if (!isVisible() || inHelpMode())
        return;
    // Toggles from the marker's state: FabM->Tag 1 leads to SetFoundColored(0); unknown tags do
    // nothing.
    switch (GetControlTag(sender)) {
    case 105:
        SetFoundColored(FabM->Tag == 1 ? 0 : 1);
        break;
    case 107:
        SetKeyboard(tastaturM->Tag == 1 ? 0 : 1);
        break;
    case 108:
        SetSound(soundM->Tag == 1 ? 0 : 1);
        break;
    default:
        break;
    }
}

// ---- colours ------------------------------------------------------------------------

void TFormOpt::im1Click(QObject *sender)
{
    // Finds which of the eight pictures was clicked and opens the colour dialog with its current
    // colour; on OK the BGR value goes into the picture's Tag and under the key ColSp1..ColSp8.
    for (int p = 1; p <= 8; ++p) {
        if (sender != ColourImage(p) || inHelpMode())
            continue;
        QColor c = ColorFromBGR(ColourImage(p)->Tag);
        if (Dialogs()->ChooseColor(this, c)) {
            ColourImage(p)->Tag = ColorToBGR(c);
            RegWriteInteger(QStringLiteral("ColSp%1").arg(p), ColourImage(p)->Tag);
        }
    }
    // Repaints all eight tiles at widget size, even after a cancel or in help mode.
    for (int p = 1; p <= 8; ++p)
        PaintColorTileFresh(ColourImage(p), ColourImage(p)->Tag);
}

void TFormOpt::MenueColorClick(QObject *sender)
{
    struct TColourSlot {
        TPanel *Panel;
        int32_t *Value;
        const char *Name;
    };
    // Ties each panel to its value field and its registry key name.
    const TColourSlot colourSlots[] = {
        {MenueColor, &MenueColorValue, "MenueColor"},       {FeldColor, &FeldColorValue, "FeldColor"},
        {TrennColor1, &TrennColor1Value, "TrennColor1"},    {TrennColor2, &TrennColor2Value, "TrennColor2"},
        {Merker1Color, &Merker1ColorValue, "Merker1Color"}, {Merker2Color, &Merker2ColorValue, "Merker2Color"}};
    if (!inHelpMode())
        for (const TColourSlot &s : colourSlots) {
            if (sender != s.Panel)
                continue;
            QColor c = ColorFromBGR(*s.Value);
            if (Dialogs()->ChooseColor(this, c)) {
                *s.Value = ColorToBGR(c);
                RegWriteInteger(QString::fromLatin1(s.Name), *s.Value);
            }
        }
    // Runs even when nothing changed, such as after a cancel or in help mode, so reapplying the
    // same colours must be harmless.
    ApplyColours();
    DrawTabs();
}

void TFormOpt::ApplyColours()
{
    // Everything that carries a colour role, in every window that exists.
    for (QWidget *w : QApplication::allWidgets()) {
        // Widgets without the property give an empty string and keep their colours.
        const QString role = w->property(kColourRole).toString();
        if (role == QLatin1String("field"))
            colourWidget(w, FeldColorValue);
        else if (role == QLatin1String("menu"))
            colourWidget(w, MenueColorValue);
    }

    // Field colour: the main window and its board panel.
    if (Form1) {
        colourWidget(Form1, FeldColorValue);
        if (Form1->brett) {
            colourWidget(Form1->brett, FeldColorValue);
            Form1->brett->update();
        }
    }
    colourPanel(FeldColor, FeldColorValue);

    // Menu colour: the board view's form, the overlay, the gap spin edits.
    if (FormFeld)
        colourWidget(FormFeld, MenueColorValue);
    if (FormMeld)
        FormMeld->SetPanelColour(MenueColorValue);
    // Spin edits show their colour in the Base role, so Base and Text are set instead of Window.
    for (TSpinEdit *s : {SpanBlock, SpanZelle}) {
        QPalette pal = s->palette();
        pal.setColor(QPalette::Base, ColorFromBGR(MenueColorValue));
        pal.setColor(QPalette::Text, textColourOn(MenueColorValue));
        s->setPalette(pal);
    }
    colourPanel(MenueColor, MenueColorValue);

    // Separators: the board's block and cell panels.
    colourPanel(TrennColor1, TrennColor1Value);
    colourPanel(TrennColor2, TrennColor2Value);
    // Block panels are indexed 1..3 and cells 1..9 in each direction.
    if (Form1 && FormFeld && FormFeld->BoardControlsCreated()) {
        // The board controls are made before the stored colours are read, so
        // the block panels take theirs here too.
        for (int by = 1; by <= 3; ++by)
            for (int bx = 1; bx <= 3; ++bx)
                Form1->BlockPanels[bx][by].SetColor(ColorFromBGR(TrennColor1Value));
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 9; ++x)
                Form1->Cells[x][y].Panel.SetColor(ColorFromBGR(TrennColor2Value));
    }

    // Pencil marks: the two mark pictures become tiles in their colours.
    colourPanel(Merker1Color, Merker1ColorValue);
    colourPanel(Merker2Color, Merker2ColorValue);
    // PaintColorTile keeps the existing picture size, so the 32x32 mark tiles stay 32x32.
    PaintColorTile(org1Merker, Merker1ColorValue);
    PaintColorTile(org2Merker, Merker2ColorValue);
}

void TFormOpt::ApplySkin()
{
    QList<TImage *> faces;
    // Skips the bank's own pictures in Panel1 so they never overwrite themselves.
    for (QWidget *w : QApplication::allWidgets()) {
        auto *im = qobject_cast<TImage *>(w);
        if (!im || im->parentWidget() == Panel1)
            continue;
        QString bank = im->property("skinPicture").toString();
        // Images named BIM_ without a skin property default to the button face.
        if (bank.isEmpty() && im->objectName().startsWith(QLatin1String("BIM_")))
            bank = QStringLiteral("pic_no_press");
        TImage *source = bank.isEmpty() ? nullptr : BankPicture(bank);
        if (!source)
            continue;
        im->SetPicture(source->Picture());
        // Button faces are collected so that the labels over them can be made visible afterwards.
        if (source == pic_no_press)
            faces << im;
    }
    if (Form1 && Form1->Tabelle_kopf)
        Form1->Tabelle_kopf->SetPicture(pic_Tabelle_kopf->Picture());
    if (FormMeld) {
        for (TImage *im : {FormMeld->Pic_Ja, FormMeld->Pic_Nein})
            if (im) {
                im->SetPicture(pic_no_press->Picture());
                faces << im;
            }
    }
    // Caption labels lying over a face are transparent and on top of it, so
    // the face shows through.
    for (TImage *face : faces) {
        QWidget *parent = face->parentWidget();
        if (!parent)
            continue;
        for (TLabel *l : parent->findChildren<TLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (face->geometry().contains(l->geometry().center())) {
                l->setAutoFillBackground(false);
                l->raise();
            }
    }
}

// Records the bank name that ApplySkin uses to pick the picture; a null image is ignored.
void SetSkinPicture(TImage *image, const char *bankName)
{
    if (image)
        image->setProperty("skinPicture", QString::fromLatin1(bankName));
}

// ---- gaps, fonts, nickname, address, port ----------------------------------------

void TFormOpt::SpanBlockChange(QObject *sender)
{
    // Saves only the value that changed and then relays the board in both cases.
    if (sender == SpanBlock)
        RegWriteInteger(QStringLiteral("TrennBlock"), SpanBlock->value());
    else if (sender == SpanZelle)
        RegWriteInteger(QStringLiteral("TrennZelle"), SpanZelle->value());
    if (FormFeld)
        FormFeld->LayoutBoard();
}

void TFormOpt::SizeMerkerChange(QObject *sender)
{
    if (sender == SizeMerker) {
        // Saves the size and resizes the preview so the choice is visible at once.
        RegWriteInteger(QStringLiteral("FontSizeMerker"), SizeMerker->value());
        SizeMerk->SetFontSize(SizeMerker->value(), true);
    } else if (sender == SizeZahlen) {
        RegWriteInteger(QStringLiteral("FontSizeZahlen"), SizeZahlen->value());
        SizeZahl->SetFontSize(SizeZahlen->value(), true);
    }
}

void TFormOpt::NickNameChange()
{
    QString name = NickName->text();
    // An empty name is not saved, so the stored name keeps its last non-empty value.
    if (name.isEmpty())
        return;
    if (name.size() > kMaxNickLength) {
        MessageDlg(QStringLiteral("Ein wenig kürzer tut es auch !"), TMsgDlgType::Information, TMsgDlgButtons::OK);
        name = name.left(kMaxNickLength);
        // Blocks textChanged while the text is cut, so this method is not entered again by its own
        // setText.
        const QSignalBlocker block(NickName);
        NickName->setText(name);
    }
    RegWriteString(QStringLiteral("Nickname"), name);
}

void TFormOpt::IPAdressenDblClick(int row)
{
    // The own address cannot change while a game is running.
    if (Form1 && Form1->GameRunning)
        return;
    if (row >= 0 && row < IPAdressen->Count())
        SelfIp->setText(IPAdressen->Item(row));
}

void TFormOpt::ChgPortClick(QObject *sender)
{
    bool ok = false;
    const int port = Port->text().trimmed().toInt(&ok);
    // Text that is not a number returns silently, even when the button was pressed.
    if (!ok)
        return;
    // For example, 70000 from the button shows a warning and the text stays as typed; with no
    // sender the text falls back to the network's current port.
    if (port < 1 || port > 65535) {
        if (sender) {
            MessageDlg(QStringLiteral("Der Port muss eine Zahl von 1 bis 65535 sein."), TMsgDlgType::Warning,
                       TMsgDlgButtons::OK);
        } else if (NETZ) {
            // A stored port that cannot be one: the sockets keep theirs.
            Port->setText(QString::number(NETZ->Port));
        }
        return;
    }
    // If the new port cannot be opened, the message says whether the old port is still listening,
    // and the field is reset to the port in use.
    if (NETZ && !NETZ->SetPort(port)) {
        // The sockets keep the port they had; say so, and show it.
        const QString rest = NETZ->IsListenerActive()
                                 ? QStringLiteral("Es wird weiter Port %1 benutzt.").arg(NETZ->Port)
                                 : QStringLiteral("Der Empfang ist ausgeschaltet.");
        MessageDlg(QStringLiteral("Der Port %1 konnte nicht geöffnet werden.\n").arg(port) + rest, TMsgDlgType::Error,
                   TMsgDlgButtons::OK);
        Port->setText(QString::number(NETZ->Port));
        return;
    }
    // Rewrites the number in normal form, so " 0815" becomes "815" before it is saved; without a
    // network object the port is only saved.
    Port->setText(QString::number(port));
    RegWriteString(QStringLiteral("Port"), Port->text());
}

void TFormOpt::schliessenClick()
{
    // Closes the window first and then shows the start screen through the same routine used when
    // the window is closed by other means.
    close();
    closedFromOutside();
}

void TFormOpt::closedFromOutside()
{
    if (FormStart)
        FormStart->show();
}

// ---- hover and help cursor ------------------------------------------------------------

void TFormOpt::BTC91MouseEnter(TLabel *label)
{
    // Hover enlarges only enabled labels; leaving always returns them to 8 points.
    if (label->isEnabled())
        label->SetFontSize(10, true);
}

void TFormOpt::BTC91MouseLeave(TLabel *label)
{
    label->SetFontSize(8, true);
}

void TFormOpt::BTC91MouseMove(QWidget *control, Qt::KeyboardModifiers shift)
{
    // Every hoverable control forwards here, so the help cursor follows the mouse over them.
    SetHelpCursor(control, shift);
}

// ---- tabs ---------------------------------------------------------------------------------

void TFormOpt::Tab_AussehenClick(QObject *sender)
{
    // The tab to show is taken from the sender's Tag.
    ShowTab(GetControlTag(sender));
}
