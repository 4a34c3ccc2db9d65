// Popup menus a program builds itself (CreatePopupMenu, AppendMenu, InsertMenuItem): items by
// position, each a text with a command number and a state (enabled, or greyed), a separator, or
// a submenu (one level is shown). One model for the MFC subset and the forms runtime.
// Showing a menu takes the person's choice from the answer queue (a UI script's "answer ITEM"):
// an item's caption with or without its "&" (without case; the menu's own items first, then its
// submenus'), "Sub>Item" for an item of a submenu, "#N" for command N, "Cancel" (or nothing
// queued) to close it without a choice. A greyed item, a separator or a submenu's own entry
// cannot be chosen. Each showing is recorded (kind "popupmenu": the items joined by "|", "-" a
// separator, a greyed item in brackets, a submenu as "Sub>(a|b)", the point and the answer).
#pragma once

#include "win/menumodel.h"
#include "win/windows.h"

constexpr UINT MF_STRING = 0x0000u;
constexpr UINT MF_ENABLED = 0x0000u;
constexpr UINT MF_GRAYED = 0x0001u;
constexpr UINT MF_DISABLED = 0x0002u;
constexpr UINT MF_BYCOMMAND = 0x0000u;
constexpr UINT MF_POPUP = 0x0010u;
constexpr UINT MF_BYPOSITION = 0x0400u;
constexpr UINT MF_SEPARATOR = 0x0800u;
constexpr UINT TPM_LEFTALIGN = 0x0000u;
constexpr UINT TPM_TOPALIGN = 0x0000u;
constexpr UINT TPM_LEFTBUTTON = 0x0000u;
constexpr UINT TPM_RIGHTBUTTON = 0x0002u;
constexpr UINT TPM_NONOTIFY = 0x0080u;
constexpr UINT TPM_RETURNCMD = 0x0100u;


// MF_STRING (with MF_GRAYED), MF_SEPARATOR, or MF_POPUP with the submenu's handle as the id.
TQWIN BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
inline BOOL AppendMenuA(HMENU m, UINT f, UINT_PTR id, LPCSTR t) { return AppendMenu(m, f, id, t); }
TQWIN UINT GetMenuItemID(HMENU hMenu, int nPos);   // (UINT)-1 for a submenu or no item
TQWIN HMENU GetSubMenu(HMENU hMenu, int nPos);
TQWIN UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);   // previous state, -1 none
// Shows the menu; answers the chosen command with TPM_RETURNCMD (0 when none), else nonzero when a
// command was chosen, which then goes to the owner window as WM_COMMAND once the menu has closed.
// A refused answer closes the menu without a choice (its reason is recorded).
TQWIN BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const void* prcRect);
