// The view's side of a page whose probe finds no terminal of its kind: which kind is on the port
// instead, said in the log and offered as a page to switch to.
#include <QMessageBox>
#include <QPushButton>

#include "main_view.h"
#include "port_scan.h"
#include "protocol/frame_types.h"
#include "session.h"
#include "widgets/core_text.h"

namespace tarnwick {
namespace {

constexpr char kSwitchQuestion[] =
    QT_TRANSLATE_NOOP("tarnwick::MainView", "%1。\n要切换到“%2”页吗?");
constexpr char kSwitch[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "切换");
constexpr char kStay[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "留在此页");
constexpr char kOfferTitle[] = QT_TRANSLATE_NOOP("tarnwick::MainView", "终端类型");

}  // namespace

QMessageBox* MainView::KindOffer() const {
  return kindOffer_;
}

void MainView::StartKindSearch(TerminalKind probed) {
  // The probe is the search's first ask.
  kindSearch_.emplace(probed, request_.Limit(), session_.Now(), KindSearch::kAskSpacing);
}

void MainView::StepKindSearch() {
  if (!kindSearch_) return;
  // A lost or closed port, or the station or an upgrade taking the line, ends the search: its
  // asks would cross their commands.
  if (!session_.IsOpen() || StationRunning() || UpgradeAwaitingReply()) {
    kindSearch_.reset();
    return;
  }
  if (const auto ask = kindSearch_->Step(session_.Now())) {
    (void)session_.Send(FrameTypeOf(*ask), frame_code::kReadVersion);
  }
  EndKindSearch();
}

void MainView::EndKindSearch() {
  if (!kindSearch_ || !kindSearch_->Done()) return;
  const KindSearch search = *kindSearch_;
  kindSearch_.reset();
  const std::string port = ComItemText(session_.Port().PortNumber()).toStdString();
  switch (search.Outcome()) {
    case KindSearch::State::Searching:
    case KindSearch::State::Answered:
      return;
    case KindSearch::State::Found: {
      const CoreMessage found = KindOnPortMessage(port, *search.Kind());
      Log(LogSeverity::Error, LogText::FromCore(Led(">", found)));
      OfferKind(*search.Kind(), found);
      return;
    }
    case KindSearch::State::NoneAnswered:
      Log(LogSeverity::Error, LogText::FromCore(Led(">", NoKindOnPortMessage(port))));
      return;
  }
}

void MainView::OfferKind(TerminalKind kind, const CoreMessage& found) {
  delete kindOffer_;
  const Page page = PageOf(kind);
  if (ShownPage() == static_cast<int>(page)) return;
  auto* box = new QMessageBox(QMessageBox::Question, tr(kOfferTitle),
                              tr(kSwitchQuestion).arg(CoreText(found), CoreText(InfoOf(kind).name)),
                              QMessageBox::NoButton, this);
  box->setObjectName(QStringLiteral("kindOffer"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* change = box->addButton(tr(kSwitch), QMessageBox::AcceptRole);
  box->addButton(tr(kStay), QMessageBox::RejectRole);
  box->setDefaultButton(change);
  connect(change, &QPushButton::clicked, this, [this, page] { OnSensorPage(page); });
  kindOffer_ = box;
  // Window-modal and not waited on: the ticks, the port and the log go on meanwhile.
  box->open();
}

}  // namespace tarnwick
