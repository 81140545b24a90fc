#pragma once
// The mirror analysis's progress shown in an application-modal progress dialog with an abort button.
#include <memory>

#include "satellites/MirrorAnalysis.h"

class CProgressBox;
class wxWindow;

class WxMirrorAnalysisProgress : public MirrorAnalysisProgress {
 public:
  explicit WxMirrorAnalysisProgress(wxWindow* parent = nullptr);
  ~WxMirrorAnalysisProgress() override;
  void Begin(const wxString& title, const wxString& message, int range) override;
  bool Update(int value, const wxString& message) override;
  void End() override;

 private:
  wxWindow* m_parent;
  std::unique_ptr<CProgressBox> m_dialog;
  int m_range = 0;
};
