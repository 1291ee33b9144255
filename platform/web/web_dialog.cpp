/*
 * Builds a dialog in the page and runs it modally. The constructor opens the dialog and adds its
 * controls; RunModal shows it and passes clicks, keys and close requests to the events object
 * until a handler calls End. The page calls name no dialog, only control ids.
 */
#include "platform/web/web_dialog.h"

#include <utility>

#include "platform/host/xpm_image.h"
#include "platform/web/face_colour.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_host.h"

namespace {

WebDialogAnswerer& Answerer() {
    static WebDialogAnswerer answerer;
    return answerer;
}

}  // namespace

void SetWebDialogAnswerer(WebDialogAnswerer answerer) { Answerer() = std::move(answerer); }

WebDialog::WebDialog(const HostDialogLayout& layout, HostWindow* owner, HostDialogEvents& events)
    : m_owner(owner), m_events(events) {
    page::OpenDialog(layout.caption, layout.font.face, layout.font.pixelSize, layout.size,
                     layout.messageBox);
    for (const HostDialogControl& control : layout.controls) {
        // Stays empty when the control has no icon or its XPM cannot be read; the item is added
        // either way.
        HostImage icon;
        if (control.icon != nullptr)
            icon = ReadXpm(control.icon, kFaceColour).value_or(HostImage());
        page::AddDialogItem(control.id, control.text, control.area, int(control.kind), icon);
    }
}

WebDialog::~WebDialog() { page::CloseDialog(); }

int WebDialog::RunModal() {
    m_running = true;
    m_ended = false;
    page::ShowDialog();
    PlaceModalOver(m_owner);
    // An answerer that reaches End from here leaves m_ended true, so the loop below never waits
    // for the page.
    if (Answerer()) Answerer()(m_events);
    while (!m_ended) {
        const page::PageEvent event = page::WaitDialogEvent();
        if (event.kind == page::PageEvent::DialogClick)
            m_events.OnHostClick(event.a);
        else if (event.kind == page::PageEvent::DialogKey)
            m_events.OnHostDialogKey({unsigned(event.a), unsigned(event.b)});
        else if (event.kind == page::PageEvent::DialogClose)
            m_events.OnHostClose();
    }
    m_running = false;
    page::CloseDialog();
    return m_result;
}

void WebDialog::End(int result) {
    // Outside RunModal a result is dropped. Within a run, a second End before the loop tests
    // m_ended again replaces the first result.
    if (!m_running) return;
    m_result = result;
    m_ended = true;
}

void WebDialog::SetCheck(int id, bool checked) { page::SetDialogCheck(id, checked); }

void WebDialog::SetFocus(int id, int defaultButton) { page::SetDialogFocus(id, defaultButton); }
