// The frame that stands in for a control (the grid's host frame derives from it): it takes the
// control's place, parent, bounds and alignment, and can show itself full screen in a
// maximised borderless form and come back. And the busy overlay: a half-transparent veil over
// a form while the grid works in the background, with holes where the controls that stay
// usable (the host frame's progress panel and cancel button, else the grid) show through.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

namespace quenda {

class Tfram_Parent : public QFrame {
 public:
  explicit Tfram_Parent(QWidget* Parent = nullptr);
  ~Tfram_Parent() override;
  void SwapParent(QWidget* AChildControl);
  virtual void RestoreParent();
  QWidget* ChildControl() const { return child_; }
  bool FullScreen() const { return full_screen_; }
  // True blocks in the full-screen form until it closes (false from inside closes it).
  void SetFullScreen(bool Value);
  QWidget* FullScreenForm() const { return full_screen_form_; }
  // The controls a busy overlay leaves uncovered (the host frame's progress parts).
  virtual std::vector<QWidget*> OverlayHoles() const { return {}; }

 protected:
  // Takes the child control in (here: fills the frame with it).
  virtual void AttachChild();

 private:
  QPointer<QWidget> child_;
  QPointer<QWidget> hold_parent_;
  QRect hold_bounds_;
  bool full_screen_ = false;
  QDialog* full_screen_form_ = nullptr;
};

// Host-frame classes by name: the library that builds one registers how to make it (a grid
// names its frame class; its widget makes the frame on first paint).
using TFrameClassFactory = std::function<Tfram_Parent*(QWidget* AOwner)>;
void RegisterFrameClass(const std::string& ClassName, TFrameClassFactory Factory);
// A new frame of that class, none for a class nobody registered.
Tfram_Parent* CreateFrameClass(const std::string& ClassName, QWidget* AOwner);

class TMGOverlayFrame : public QWidget {
 public:
  // A veil over AForm's client area for ACtrl (normally the grid); not shown yet.
  TMGOverlayFrame(QWidget* AForm, QWidget* ACtrl);
  void UpdateOverlay();
  bool IsVisible() const { return is_visible_; }
  // The uncovered parts, in the form's coordinates.
  const QRegion& Holes() const { return holes_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QWidget* form_;
  QPointer<QWidget> ctrl_;
  QRegion holes_;
  bool is_visible_ = false;
};

}  // namespace quenda
