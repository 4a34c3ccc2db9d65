// The toolbar window: building its controls from a request, its size and place, the owner-drawn
// buttons, and the window messages that are not actions (those are in optbaractions.cpp).
#include "optbardlg.h"

#include <algorithm>
#include <map>

#include "cad/input.h"
#include "common/kernelsrv.h"
#include "mfc/gdi.h"
#include "picture.h"
#include "win/windows.h"

#ifndef SS_RIGHT
// Win32's style for right-aligned static text, supplied here when the headers lack it. placeCombo
// uses it so that a label's text ends beside its combo box.
#define SS_RIGHT 0x0002u
#endif

namespace {

// Horizontal gap of "--" entries and after combo labels; the keyword row's margin.
constexpr int kGap = 4;

// The result ends in a backslash so that a picture name can be appended directly:
// "C:\bars\main.txt" gives "C:\bars\". Either kind of slash is accepted as the last separator.
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : path.substr(0, slash)) + "\\";
}

// The bounding box grows to the control's right and bottom edges.
void grow(CRect& box, const CRect& rect) {
  box.right = std::max(box.right, rect.right);
  box.bottom = std::max(box.bottom, rect.bottom);
}

}  // namespace

// --- Controls ------------------------------------------------------------------------------------

void CTQBarButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  CRect rect = drawItem->rcItem;
  // Both bits must be set: a button that merely has the focus, or is merely selected, is drawn at
  // rest.
  const bool pressed = (drawItem->itemState & (ODS_SELECTED | ODS_FOCUS)) == (ODS_SELECTED | ODS_FOCUS);
  dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  CBrush frame(GetSysColor(COLOR_BTNTEXT));
  dc->FrameRect(&rect, &frame);
  // Shifted after the frame is drawn, so a pressed button moves its picture or text by one pixel
  // while the frame stays put.
  if (pressed) rect.OffsetRect(1, 1);
  if (m_picture) {
    // A 16 x 15 area placed so that the picture is centred in the button.
    const CSize size = m_picture->GetSize();
    CDC source;
    source.CreateCompatibleDC(dc);
    source.SelectObject(m_picture.get());
    // The offset comes from the picture's own size: a 16 x 15 picture in a 24 x 24 button starts 4
    // pixels in from the left and 4 from the top.
    dc->BitBlt(rect.left + (rect.Width() - size.cx) / 2, rect.top + (rect.Height() - size.cy) / 2, 16, 15, &source, 0,
               0, SRCCOPY);
    return;
  }
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  const CString caption = GetWindowText();
  dc->DrawText(caption, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The controls are made with new and belong to their windows: after a successful Create nobody
// else may delete them, because the last window message does. The code that creates them deletes
// the object itself when creation fails.
void CTQBarButton::PostNcDestroy() { delete this; }
void CTQBarCombo::PostNcDestroy() { delete this; }
void CTQBarComboEdit::PostNcDestroy() { delete this; }
void CTQBarLabel::PostNcDestroy() { delete this; }

// Item index and control id differ by kOptbarFirstItemId, so item 3 is control 10003. The cast
// answers null for an item that is a button, and for an id without a control.
CTQBarCombo* CTQOptionBarDlg::combo(int item) const {
  return dynamic_cast<CTQBarCombo*>(GetDlgItem(kOptbarFirstItemId + item));
}

// --- Window --------------------------------------------------------------------------------------

BOOL CTQOptionBarDlg::createFromLayout(const OptbarRequest& request) {
  COptbarApp& app = tqOptbarApp();
  // Request, folder and section line are stored before Create, because OnInitDialog runs inside
  // that call and builds the controls from them.
  m_request = request;
  m_folder = folderOf(request.path);
  m_sectionLine = request.section.empty() ? -1 : app.layouts.findSection(request.path, request.section);
  // Keywords alone are enough for a toolbar, so a missing section ends the attempt only when there
  // are none.
  if (m_sectionLine < 0 && request.keywords.empty()) return FALSE;
  CTQResourceOverride resources;
  return Create(IDD_TQ_OPTIONBAR, app.hostWindow ? CWnd::FromHandle(app.hostWindow) : nullptr);
}

// The bare text width in pixels. Callers add their own room: 12 for a button, kGap after a label,
// m_comboExtra for a combo box.
int CTQOptionBarDlg::textWidth(const std::string& text, int fontOf) {
  (void)fontOf;   // buttons, labels and combo entries share the dialog font here
  CClientDC dc(this);
  return dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
}

bool CTQOptionBarDlg::addItem(OptbarItem item) {
  if (static_cast<int>(m_items.size()) >= kOptbarMaxItems) {
    if (!m_overflowSaid) {
      const char* said = tqOptbarApp().getMessage(1);
      // The built-in text stands in when the message table gives null or an empty string.
      acutPrintf("%s", said && *said ? said : "\nOption toolbar: more than 100 entries; the rest are ignored.");
      m_overflowSaid = true;
    }
    return false;
  }
  // The position in this table is what the control id is computed from, so an item must be
  // appended in the same order as the ids are handed out.
  m_items.push_back(std::move(item));
  return true;
}

// x and box change only once the window exists, so a failed button takes no room in the row. The
// answer is null when the table is full or creation fails.
CTQBarButton* CTQOptionBarDlg::placeButton(const std::string& caption, const OptbarItem& item, int& x, int y,
                                           CRect& box, bool square) {
  // Computed before addItem makes the table longer: the first control gets 10000 and the hundredth
  // 10099.
  const int id = kOptbarFirstItemId + static_cast<int>(m_items.size());
  if (!addItem(item)) return nullptr;
  // A square button is as wide as the row is high; a text of 40 pixels gives a button of 52.
  const int width = square ? m_rowHeight : textWidth(caption, IDC_TQ_OPTBAR_DEFAULT) + 12;
  const CRect rect(x, y, x + width, y + m_rowHeight);
  auto* button = new CTQBarButton;
  if (!button->Create(caption.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, id)) {
    delete button;
    return nullptr;
  }
  x = rect.right;
  grow(box, rect);
  return button;
}

void CTQOptionBarDlg::loadButtonPicture(CTQBarButton& button, const std::string& name) {
  CBitmap* loaded = nullptr;
  // The two sizes carry the box in and the fitted size out, so each attempt below starts again
  // from 16 x 15.
  int width = 16, height = 15;
  if (tqLoadPicture(m_folder + name, loaded, width, height, 1)) {
    // tqLoadPicture hands over ownership of the bitmap, and the unique_ptr takes it at once.
    button.setPicture(std::unique_ptr<CBitmap>(loaded), false);
    return;
  }
  // Where the kernel found a name is kept while the picture there still loads, so that the
  // search path is not walked again for every toolbar shown.
  static std::map<std::string, std::string> found;
  // The map is shared by all toolbars and keyed by the bare name. A hit in the layout's own folder
  // has returned before this point and is not recorded, since that path belongs to one layout.
  auto known = found.find(name);
  width = 16, height = 15;
  if (known != found.end() && tqLoadPicture(known->second, loaded, width, height, 1)) {
    button.setPicture(std::unique_ptr<CBitmap>(loaded), false);
    return;
  }
  CString path;
  TQKernelSrv* kernel = tqKernelSrv();
  width = 16, height = 15;
  if (kernel && kernel->findFile(name.c_str(), path) && tqLoadPicture(path.GetString(), loaded, width, height, 1)) {
    found[name] = path.GetString();
    button.setPicture(std::unique_ptr<CBitmap>(loaded), false);
    return;
  }
  // A remembered path that no longer loads is dropped here, so the next toolbar does not try it
  // again. Erasing a name that was never recorded does nothing.
  found.erase(name);
  auto fallback = std::make_unique<CBitmap>();
  // If this bitmap does not load either, the button keeps no picture and DrawItem falls through to
  // drawing its caption.
  if (fallback->LoadMappedBitmap(IDB_TQ_OPTBAR_BUTTON)) button.setPicture(std::move(fallback), true);
}

int CTQOptionBarDlg::placePicture(const CRect& box) {
  if (m_picturePath.empty()) return 0;
  CBitmap* loaded = nullptr;
  // The width of the controls is the real limit; the height is just set far out of the way. A 400
  // x 100 bitmap over controls 200 wide comes back as 200 x 50.
  int width = box.Width(), height = 10000;
  if (!tqLoadPicture(m_picturePath, loaded, width, height, 0)) return 0;
  m_picture.reset(loaded);
  // OnPaint draws the picture from y = 4. With a height of 50 it ends at 54, and controls that
  // began at 4 move by 54 to 58, which leaves the same 4 pixels below it.
  const int down = height + 4;
  // Walks the child windows rather than m_items, because labels have no item and must move along
  // with their combo boxes.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CWnd* control = CWnd::FromHandle(child);
    CRect rect;
    control->GetWindowRect(&rect);
    // GetWindowRect answers screen coordinates, while a child window is positioned in its parent's
    // client coordinates.
    ScreenToClient(&rect);
    control->SetWindowPos(nullptr, rect.left, rect.top + down, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  }
  return down;
}

void CTQOptionBarDlg::OnPaint() {
  // Constructed even when there is no picture: it validates the update region, without which
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_picture) return;
  CRect client;
  GetClientRect(&client);
  const CSize size = m_picture->GetSize();
  CDC source;
  source.CreateCompatibleDC(&dc);
  source.SelectObject(m_picture.get());
  // The top of 4 must agree with the shift in placePicture, or the picture would run into the
  // first row.
  dc.BitBlt((client.Width() - size.cx) / 2, 4, size.cx, size.cy, &source, 0, 0, SRCCOPY);
}

void CTQOptionBarDlg::placeCombo(const OptbarEntry& entry, int& x, int y, CRect& box) {
  COptbarApp& app = tqOptbarApp();
  const std::string section = m_request.section;
  const OptbarComboContents contents = tqOptbarComboContents(
      entry, [&app](const std::string& name) { return app.resolveVariable(name); },
      [&app, &section](const std::string& name, std::string& value) {
        return app.rememberedValue(section, name, value);
      });
  // A dropped entry uses no item, no id and no room in the row.
  if (contents.dropped) return;
  // Tested before any window is made, because the item is added at the very end. Passing an empty
  // item to the full table adds nothing but gives the overflow message once.
  if (static_cast<int>(m_items.size()) >= kOptbarMaxItems) {
    addItem({});
    return;
  }
  const int labelWidth = textWidth(entry.caption, IDC_TQ_OPTBAR_DEFAULT);
  auto* label = new CTQBarLabel;
  if (!label->Create(entry.caption.c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHT,
                     CRect(x, y + 4, x + labelWidth, y + 4 + m_rowHeight), this))
    delete label;
  x += labelWidth + kGap;

  const int id = kOptbarFirstItemId + static_cast<int>(m_items.size());
  auto* combo = new CTQBarCombo;
  const DWORD kind = entry.editable ? (CBS_DROPDOWN | WS_TABSTOP) : CBS_DROPDOWNLIST;
  // Created with a token size, since the real width and height depend on the entries added below;
  // MoveWindow sets them afterwards.
  if (!combo->Create(kind | WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL, CRect(x, y + 1, x + 1, y + 2), this,
                     id)) {
    delete combo;
    return;
  }
  combo->name = entry.tail;
  if (CWnd* edit = combo->GetEditCtrl()) {
    auto* bound = new CTQBarComboEdit;
    // Subclassing routes the edit field's messages through CTQBarComboEdit. From then on the
    // object deletes itself with its window, so it is deleted here just when the attachment fails.
    if (!bound->SubclassDlgItem(mfc::kComboEditId, combo)) delete bound;
    (void)edit;
  }
  int widest = 0;
  for (const std::string& shown : contents.display) {
    combo->AddString(shown.c_str());
    widest = std::max(widest, textWidth(shown, IDC_TQ_OPTBAR_MEASURE));
  }
  OptbarItem item;
  item.kind = entry.setCombo ? OptbarItem::kSetCombo : OptbarItem::kSendCombo;
  item.text = entry.tail;
  item.sendValues = contents.send;
  if (contents.hasSelectionText) {
    item.value = contents.selectionText;
    // Starting from -1 searches the whole list.
    const int found = combo->FindStringExact(-1, contents.shownText.c_str());
    if (found != CB_ERR) {
      combo->SetCurSel(found);
      // The index text counts from 1, and "0" means that the text is not one of the entries.
      item.indexText = std::to_string(found + 1);
    } else {
      if (!contents.display.empty()) combo->SetCurSel(0);
      // Written after SetCurSel, which would otherwise replace the text in the edit field with the
      // first entry.
      if (combo->IsEditable()) combo->SetWindowText(contents.shownText.c_str());
      item.indexText = "0";
    }
  } else {
    if (!contents.display.empty()) combo->SetCurSel(contents.selected);
    // Read back from the control instead of trusting the requested index. With no selection it is
    // -1, which gives the index text "0" and takes the value from the window text; the third entry
    // is 2 and gives "3".
    const int chosen = combo->GetCurSel();
    item.value = chosen >= 0 && chosen < static_cast<int>(contents.send.size()) ? contents.send[chosen]
                                                                               : std::string(combo->GetWindowText());
    item.indexText = std::to_string(chosen + 1);
  }
  // The height of a drop-down combo box includes its opened list: five entries of 16 pixels and a
  // row of 24 make 104.
  const int height = combo->GetItemHeight(0) * static_cast<int>(contents.display.size()) + m_rowHeight;
  const CRect rect(x, y + 1, x + widest + m_comboExtra, y + 1 + height);
  combo->MoveWindow(rect);
  // Nothing has been added since the id was computed, so this item lands at the index the id
  // stands for.
  addItem(std::move(item));
  x = rect.right;
  grow(box, rect);
}

BOOL CTQOptionBarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  COptbarApp& app = tqOptbarApp();
  auto* measure = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TQ_OPTBAR_MEASURE));
  if (measure) {
    // The closed combo box: its selection field and a 3-pixel frame above and below.
    CRect r;
    measure->GetWindowRect(&r);
    // The row is never lower than 24: a field of 15 gives 21 and so 24, a field of 20 gives 26.
    m_rowHeight = std::max(24, measure->GetItemHeight(-1) + 6);
    m_comboExtra = r.Width();
    // The measuring combo box is moved far out and shrunk rather than destroyed, because it
    // receives the focus at the end of this method.
    measure->SetWindowPos(nullptr, 2000, 2000, 1, 1, SWP_NOZORDER);
  }
  int x = 4, y = 4;
  CRect box(4, 4, 4, 4);

  if (!m_request.keywords.empty()) {
    for (std::string piece : tqSplitOptbarList(m_request.keywords, '/')) {
      // Drops the first and last character of a bracketed keyword: "<Open>" becomes "Open". A lone
      // "<" becomes an empty text instead of reaching past its end.
      if (!piece.empty() && piece[0] == '<') piece = piece.size() >= 2 ? piece.substr(1, piece.size() - 2) : "";
      OptbarItem item;
      item.text = piece + "\n";
      placeButton(piece, item, x, 4, box, false);
    }
    if (!m_items.empty()) {
      // Section rows start below the keyword row: a margin of 4, the row, and a gap of 4, so 32
      // for a row of 24.
      y = m_rowHeight + 8;
      x = 4;
    }
  }

  const OptbarSection section = tqReadOptbarSection(app.layouts, m_sectionLine);
  if (!section.hasTitle) m_buildState = 1;
  if (section.titleSet) SetWindowText(section.caption.c_str());
  m_closeAction = section.closeAction;
  for (const OptbarEntry& entry : section.entries) {
    switch (entry.kind) {
      case OptbarEntry::kButton: {
        OptbarItem item;
        item.text = entry.tail;
        placeButton(entry.caption, item, x, y, box, false);
        break;
      }
      case OptbarEntry::kPictureButton: {
        OptbarItem item;
        item.text = entry.tail;
        // The item and its window come first; without a button there is nothing to hang a picture
        // on.
        if (CTQBarButton* button = placeButton("", item, x, y, box, true)) loadButtonPicture(*button, entry.picture);
        break;
      }
      case OptbarEntry::kCombo:
        placeCombo(entry, x, y, box);
        break;
      case OptbarEntry::kGap:
        x += kGap;
        break;
      case OptbarEntry::kRowBreak:
        y += m_rowHeight + 4;
        x = 4;
        break;
      case OptbarEntry::kPicture:
        // Just the path is noted here. Loading waits until the controls are in place, because
        // their total width decides the picture's size; a later picture entry replaces an earlier
        // one.
        m_picturePath = entry.picture;
        break;
      case OptbarEntry::kIgnored:
        break;
    }
  }
  // Set after the section's title, so a caption in the request wins over it.
  if (!m_request.caption.empty()) SetWindowText(m_request.caption.c_str());

  if (!m_items.empty()) {
    const int across = 2 * GetSystemMetrics(SM_CXBORDER) + 12;
    int down = GetSystemMetrics(SM_CYSMCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER) + 12;
    // Must follow the placing of the controls, which it moves down, and precede SetWindowPos,
    // which needs the extra height.
    down += placePicture(box);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (app.lastX < 0) app.lastX = 0;
    if (app.lastY < 0) app.lastY = 0;
    if (app.lastX + across > screenWidth) app.lastX = screenWidth - across;
    if (app.lastY + down > screenHeight) app.lastY = screenHeight - down;
    SetWindowPos(nullptr, app.lastX, app.lastY, across + box.Width(), down + box.Height(), SWP_NOZORDER);
  } else {
    // Replaces the 1 set for a missing title when there are no items either; the window then keeps
    // its template size.
    m_buildState = 2;
  }
  if (measure) measure->SetFocus();
  // FALSE tells the dialog manager that the focus has already been set, so it does not move it to
  // the first control.
  return FALSE;
}

void CTQOptionBarDlg::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  // Moves made before the window is shown, such as the placement in OnInitDialog, are not saved as
  // the user's position.
  if (!IsWindowVisible()) return;
  CRect rect;
  // The x and y of the message locate the client area, but SetWindowPos in OnInitDialog needs the
  // outer corner, so that is what gets saved.
  GetWindowRect(&rect);
  tqOptbarApp().savePosition(rect.left, rect.top);
}

// Escape and Enter reach a dialog as these two calls. The empty bodies keep the base class from
// ending the dialog, so the toolbar stays.
void CTQOptionBarDlg::OnCancel() {}
void CTQOptionBarDlg::OnOK() {}

void CTQOptionBarDlg::PostNcDestroy() {
  // The application drops its pointer before the object goes, so it is not left holding a deleted
  // toolbar.
  tqOptbarApp().forgetBar(this);
  delete this;
}
