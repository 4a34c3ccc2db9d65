// ResizableDialog: a dialog whose controls follow its size through a root layout pane, with a
// minimum window size from the pane, a size grip in the bottom-right corner and, optionally, the
// window rectangle kept in a section of the application's profile.
#pragma once

#include <memory>

#include "diagnostics/layout.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"

class ResizableDialog : public CDialog {
public:
  static constexpr int kMarginX = 5;
  static constexpr int kMarginY = 5;
  static constexpr int kSizeGripId = 0xE801;
  static constexpr int kSizeGripExtent = 13;

  // profileSection: where the window rectangle is kept ("PosX", "PosY", "SizeX", "SizeY"); null
  // keeps nothing.
  ResizableDialog(UINT templateId, CWnd* parent = nullptr, const char* profileSection = nullptr);

  // The root pane (made once; later calls answer the same pane).
  LayoutPane& rootPane(LayoutPane::Orientation orientation = LayoutPane::VERTICAL, int spacing = 0, int border = 0);
  // A control of this dialog (0: an empty spacer). A width or height of 0 takes the control's
  // current size; a minimum of -1 takes the control's current size.
  void addItem(LayoutPane& pane, int controlId, unsigned mode, int width = 0, int height = 0, int minWidth = 0,
               int minHeight = 0);
  LayoutPane& addPane(LayoutPane& pane, std::unique_ptr<LayoutPane> subPane, unsigned mode, CSize size = {});
  // Places the root pane in the client area less the margins.
  void relayout();

  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  void OnDestroy() override;

private:
  std::unique_ptr<LayoutPane> m_root;
  CStatic m_grip;
  const char* m_profileSection;
  CSize m_lastClient{-1, -1};
};
