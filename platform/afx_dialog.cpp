/*
 * Builds a modal dialog from a template out of Qt widgets and runs it until it is ended. DoModal
 * creates the controls, lets OnInitDialog copy the fields into them, and then blocks in the Qt
 * event loop. Buttons, Enter, Esc and the close box lead to OnOK or OnCancel; OnOK copies the
 * controls back into the fields, and both finish through EndDialog, whose value DoModal returns.
 * The controls exist only during DoModal, so GetDlgItem returns null before and after it.
 */
#include "platform/afx_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "platform/afx_resources.h"
#include "platform/afx_win_app.h"

namespace {

// Built on first use, so it can be set at any time; it starts empty, which DoModal reads as no
// answerer.
DialogAnswerer& Answerer() {
    static DialogAnswerer answerer;
    return answerer;
}

// Pixels per dialog unit: a quarter of the font's average character width
// across and an eighth of its height down, as Windows measures them.
struct DialogUnits {
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const QString letters =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
        // rounds it. A width of 364 gives 14, then 15 / 2 = 7; X(50) is then 50 * 7 / 4 = 87
        // pixels.
        baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
        baseY = metrics.height();
    }
    int X(int units) const { return units * baseX / 4; }
    int Y(int units) const { return units * baseY / 8; }
    int baseX;
    int baseY;
};

}  // namespace

// Neither override calls QDialog's own version, so a derived OnOK or OnCancel that returns without
// EndDialog keeps the dialog open.
class CDialog::Window : public QDialog {
public:
    Window(CDialog* owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}

    // Enter, the OK button, Esc, the close box and the Cancel button all go
    // through the dialog object, which ends the dialog itself.
    void accept() override { m_owner->OnOK(); }
    void reject() override { m_owner->OnCancel(); }

private:
    CDialog* m_owner;
};

void SetDialogAnswerer(DialogAnswerer answerer) { Answerer() = std::move(answerer); }

// A missing control, or one that is not a check box, leaves value unchanged. Any nonzero value
// ticks the box, but reading back yields only 0 or 1.
void DDX_Check(CDataExchange* exchange, int id, int& value) {
    auto* box = qobject_cast<QCheckBox*>(exchange->m_pDlgWnd->GetDlgItem(id));
    if (box == nullptr) return;
    if (exchange->m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

// Defined here because destroying m_window needs the complete Window type, which the header only
// declares.
CDialog::~CDialog() = default;

int CDialog::DoModal() {
    const DialogResource* resource = FindDialogResource(m_templateId);
    if (resource == nullptr) return -1;
    CWnd* parent = m_parent != nullptr ? m_parent : AfxGetMainWnd();
    m_window = std::make_unique<Window>(this, parent != nullptr ? parent->GetSafeHwnd() : nullptr);
    Window& window = *m_window;
    window.setWindowTitle(QString::fromUtf8(resource->caption));
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    QFont font(QString::fromUtf8(resource->fontFace));
    font.setPointSize(resource->pointSize);
    window.setFont(font);
    const DialogUnits units(font);
    window.setFixedSize(units.X(resource->cx), units.Y(resource->cy));

    for (std::size_t i = 0; i < resource->count; ++i) {
        const DialogItemResource& item = resource->items[i];
        const QString text = QString::fromUtf8(item.text);
        QWidget* control = nullptr;
        switch (item.kind) {
            case DialogItemKind::DefPushButton:
            case DialogItemKind::PushButton: {
                auto* button = new QPushButton(text, &window);
                button->setDefault(item.kind == DialogItemKind::DefPushButton);
                // Otherwise Enter would press whichever button has the focus instead of the
                // default one.
                button->setAutoDefault(false);
                const int id = item.id;
                // Buttons with other ids do nothing when clicked.
                QObject::connect(button, &QPushButton::clicked, &window, [this, id] {
                    if (id == IDOK)
                        OnOK();
                    else if (id == IDCANCEL)
                        OnCancel();
                });
                control = button;
                break;
            }
            case DialogItemKind::AutoCheckBox:
                control = new QCheckBox(text, &window);
                break;
            case DialogItemKind::Text: {
                auto* label = new QLabel(text, &window);
                // Keeps Qt from reading markup in the template's text as rich text.
                label->setTextFormat(Qt::PlainText);
                control = label;
                break;
            }
            case DialogItemKind::Icon: {
                auto* label = new QLabel(&window);
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                // An icon item's text is the icon's resource number in decimal; text that is no
                // number gives 0. When no icon is found the frame stays empty.
                if (const IconResource* icon = FindIconResource(text.toUInt()))
                    label->setPixmap(QPixmap(icon->image));
                label->setAlignment(Qt::AlignCenter);
                control = label;
                break;
            }
        }
        // Each kind of item must have set control by now, since it is used without a test.
        control->setGeometry(units.X(item.x), units.Y(item.y), units.X(item.cx), units.Y(item.cy));
        // Static items share one id and so cannot be looked up. The object name lets an answerer,
        // which receives only the QDialog, find a control by its number.
        if (item.id != IDC_STATIC) {
            control->setObjectName(QString::number(item.id));
            m_items[item.id] = control;
        }
    }

    // Must follow the loop, because the data exchange finds its controls through m_items.
    OnInitDialog();
    if (const auto& answer = Answerer())
        QTimer::singleShot(0, &window, [&window, answer] { answer(window); });
    const int result = window.exec();
    // As on Windows, the owner is active again once its modal dialog is gone.
    if (QWidget* owner = window.parentWidget()) owner->activateWindow();
    // The map points at children of the window, so it is emptied before the window deletes them.
    m_items.clear();
    m_window.reset();
    return result;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

QWidget* CDialog::GetDlgItem(int id) const {
    const auto found = m_items.find(id);
    return found != m_items.end() ? found->second : nullptr;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// Skips UpdateData, so the fields keep the values they had when the dialog opened.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Only makes the event loop return with result; DoModal destroys the window afterwards. Without a
// window it does nothing.
void CDialog::EndDialog(int result) {
    if (m_window) m_window->done(result);
}
