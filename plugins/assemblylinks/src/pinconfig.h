// The pins' display setting from the core configuration (section "Modelling"), handed to the pin
// class as one static setting; the pin display switch; and a scope that shows hidden pins while
// the user picks them.
#pragma once

// Reads the six keys, keeps isCloneReactorOn as the module's clone switch and sets the pins.
void applyPinConfig();
// TQPINONOFF: negates pinDraw in the configuration, applies it and regenerates.
void cmdPinOnOff();

// Shows the pins for the scope's life when they are hidden, then hides them again.
class PinsVisibleScope {
 public:
  PinsVisibleScope();
  ~PinsVisibleScope();
  PinsVisibleScope(const PinsVisibleScope&) = delete;
  PinsVisibleScope& operator=(const PinsVisibleScope&) = delete;

 private:
  int m_entryDraw = 1;
};
