/*
 * Joins the agent to the tray and the login window. The constructor gives the agent three
 * callbacks (errors, log lines, state changes) and connects menu actions and window signals to
 * agent calls; Start then launches the agent and fills the window from its settings. State flows
 * one way: UpdateState asks the agent again and repaints the icon, tooltip, menu and buttons from
 * the answers, so no copy of the login state is kept here. The destructor must take the agent down
 * before the queue it posts to.
 */
#include "agent/app/gui/main_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <cstdio>

#include "agent/app/cloud_print_agent.h"
#include "agent/app/gui/login_window.h"
#include "agent/app/gui/qt_loop.h"

namespace quenda {

namespace {

// Our own tray picture: a small printer, green while the command channel is open.
QIcon TrayIcon(bool connected) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(connected ? "#2e7d32" : "#757575"));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(3, 11, 26, 13, 3, 3);
  // The white sheets go over the coloured body, which covers y 11 to 24: the upper sheet (4 to 12)
  // overlaps its top edge and the lower one (20 to 29) its bottom edge.
  p.setBrush(Qt::white);
  p.drawRect(9, 4, 14, 8);
  p.drawRect(9, 20, 14, 9);
  return QIcon(pixmap);
}

}  // namespace

TMainForm::TMainForm(const AgentOptions& options)
    : loop_(std::make_unique<QtMainThreadQueue>(this)),
      window_(std::make_unique<TLoginWindow>()),
      menu_(std::make_unique<QMenu>()),
      tray_(new QSystemTrayIcon(TrayIcon(false), this)) {
  AgentUi ui;
  ui.show_error = [this](const std::string& title, const std::string& text) { ShowError(title, text); };
  ui.log = [](const std::string& line) { std::fprintf(stderr, "quenda-cloud-print: %s\n", line.c_str()); };
  ui.state_changed = [this] { UpdateState(); };
  // The queue is registered before the agent is made, so it is in place for whatever the agent's
  // constructor sets going.
  SetMainThreadQueue(loop_.get());
  agent_ = std::make_unique<TCloudPrintAgent>(*loop_, options, ui);

  menu_->addAction(tr("Log in..."), window_.get(), [this] {
    window_->show();
    window_->raise();
  });
  logout_action_ = menu_->addAction(tr("Log out"), this, [this] { agent_->Logout(); });
  menu_->addSeparator();
  menu_->addAction(tr("Exit"), qApp, &QApplication::quit);
  tray_->setContextMenu(menu_.get());
  connect(tray_, &QSystemTrayIcon::activated, window_.get(), [this] { window_->show(); });
  connect(window_.get(), &TLoginWindow::loginRequested, this, &TMainForm::OnLogin);
  connect(window_.get(), &TLoginWindow::logoutRequested, this, [this] { agent_->Logout(); });
  connect(window_.get(), &TLoginWindow::runOnStartUpChanged, this, [this](bool on) {
    if (!agent_->SetRunOnStartUp(on)) ShowError("Run on start up", "The start-up entry cannot be written.");
  });
}

TMainForm::~TMainForm() {
  // The agent goes first, while the window, tray and queue that its callbacks use still exist. The
  // registered pointer is cleared next, because loop_ is destroyed after this body and would leave
  // it dangling.
  agent_.reset();
  SetMainThreadQueue(nullptr);
}

bool TMainForm::Start(std::string& stop_message) {
  if (!agent_->Start(stop_message)) return false;
  const auto& s = agent_->Settings();
  // SetFields blocks the check box signal, so the stored start-up choice is shown without being
  // written again.
  window_->SetFields(QString::fromStdString(s.username), QString::fromStdString(s.printcode), s.cloudprintstart);
  // Qt's offscreen platform (no display) has no tray to show the icon in.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) tray_->show();
  // With a stored login the program starts silently in the tray; otherwise the user needs the
  // window at once.
  if (!agent_->LoggedIn()) window_->show();
  UpdateState();
  return true;
}

void TMainForm::OnLogin(const QString& username, const QString& password, const QString& printcode) {
  auto result = agent_->Login(username.toStdString(), password.toStdString(), printcode.toStdString());
  window_->ShowMessage(result.ok ? tr("Logged in.") : QString::fromStdString(result.message));
  // The password is wiped after a refused login too, so it has to be typed again for the next try.
  window_->password()->clear();
  if (result.ok) window_->hide();
}

void TMainForm::ShowError(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "quenda-cloud-print: %s: %s\n", title.c_str(), text.c_str());
  tray_->showMessage(QString::fromStdString(title), QString::fromStdString(text), QSystemTrayIcon::Critical);
}

void TMainForm::UpdateState() {
  bool connected = agent_->Subscribed();
  tray_->setIcon(TrayIcon(connected));
  // Being logged out wins over the channel state. An agent that is logged in but not yet
  // subscribed shows the grey icon and "connecting...".
  QString state = !agent_->LoggedIn() ? tr("logged out") : connected ? tr("ready") : tr("connecting...");
  tray_->setToolTip(tr("Quenda Cloud Print: ") + state);
  logout_action_->setEnabled(agent_->LoggedIn());
  window_->SetLoggedIn(agent_->LoggedIn());
}

}  // namespace quenda
