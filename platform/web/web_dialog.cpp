#include "platform/web/web_dialog.h"

#include <charconv>
#include <cstring>
#include <string>
#include <utility>

#include "platform/host/xpm_image.h"
#include "platform/web/face_colour.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_host.h"

namespace {

bool IsCheckBox(const DialogResource& resource, int id) {
    for (std::size_t i = 0; i < resource.count; ++i)
        if (resource.items[i].id == id && resource.items[i].kind == DialogItemKind::AutoCheckBox)
            return true;
    return false;
}

WebDialogAnswerer& Answerer() {
    static WebDialogAnswerer answerer;
    return answerer;
}

}  // namespace

void SetWebDialogAnswerer(WebDialogAnswerer answerer) { Answerer() = std::move(answerer); }

WebDialog::WebDialog(const DialogResource& resource, HostWindow* owner, HostDialogEvents& events,
                     const std::function<const IconResource*(unsigned)>& findIcon)
    : m_resource(resource), m_owner(owner), m_events(events) {
    page::OpenDialog(resource.caption, resource.pointSize, resource.cx, resource.cy);
    for (std::size_t i = 0; i < resource.count; ++i) {
        const DialogItemResource& item = resource.items[i];
        HostImage icon;
        if (item.kind == DialogItemKind::Icon) {
            unsigned iconId = 0;
            std::from_chars(item.text, item.text + std::strlen(item.text), iconId);
            const IconResource* found = findIcon(iconId);
            if (found != nullptr) icon = ReadXpm(found->image, kFaceColour).value_or(HostImage());
        }
        page::AddDialogItem(item.id, item.text, item.x, item.y, item.cx, item.cy, int(item.kind),
                            icon);
    }
}

WebDialog::~WebDialog() { page::CloseDialog(); }

int WebDialog::RunModal() {
    m_running = true;
    m_ended = false;
    page::ShowDialog();
    PlaceModalOver(m_owner);
    if (Answerer()) Answerer()(*this, m_events);
    while (!m_ended) {
        const page::PageEvent event = page::WaitDialogEvent();
        if (event.kind == page::PageEvent::DialogButton)
            m_events.OnHostButton(event.a);
        else if (event.kind == page::PageEvent::DialogKey)
            m_events.OnHostDialogKey({unsigned(event.a), unsigned(event.b)}, event.c);
        else if (event.kind == page::PageEvent::DialogClose)
            m_events.OnHostClose();
    }
    m_running = false;
    page::CloseDialog();
    return m_result;
}

void WebDialog::End(int result) {
    if (!m_running) return;
    m_result = result;
    m_ended = true;
}

bool WebDialog::GetCheck(int id, bool& checked) const {
    if (!IsCheckBox(m_resource, id)) return false;
    checked = page::DialogCheck(id);
    return true;
}

bool WebDialog::SetCheck(int id, bool checked) {
    if (!IsCheckBox(m_resource, id)) return false;
    page::SetDialogCheck(id, checked);
    return true;
}

void WebDialog::SetFocus(int id) { page::SetDialogFocus(id); }
