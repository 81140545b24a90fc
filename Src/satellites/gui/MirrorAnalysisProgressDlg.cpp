/*
 * Drives a modal progress box that exists only between Begin and End; the destructor and a
 * repeated Begin close it too.
 */
#include "satellites/gui/MirrorAnalysisProgressDlg.h"

#include <algorithm>

#include "settings/Boxes.h"

WxMirrorAnalysisProgress::WxMirrorAnalysisProgress(wxWindow* parent) : m_parent(parent) {}

WxMirrorAnalysisProgress::~WxMirrorAnalysisProgress() { End(); }

void WxMirrorAnalysisProgress::Begin(const wxString& title, const wxString& message, int range) {
  End();
  m_range = std::max(1, range);
  m_dialog.reset(new CProgressBox(title, message, m_range, m_parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT));
  m_dialog->SetSize(400, 150);
}

bool WxMirrorAnalysisProgress::Update(int value, const wxString& message) {
  // Without a box nobody can abort, so the caller goes on.
  if (!m_dialog) return true;
  // With a range of 10, 12 becomes 10 and -1 becomes 0.
  return m_dialog->Update(std::min(std::max(0, value), m_range), message);
}

void WxMirrorAnalysisProgress::End() { m_dialog.reset(); }
