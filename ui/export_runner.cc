/*
 * Runs an export's work under the feedback's progress indicator and turns a thrown tolvar::Error
 * into one error box, whatever the outcome. Run calls the work on the calling thread and hands
 * each progress report to the feedback before letting Qt paint. RunInBackground runs the work on a
 * worker thread and keeps the exception it throws. It then passes that exception back through Run,
 * so both paths end the indicator and show errors in the same way.
 */
#include "ui/export_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

#include "core/error.h"
#include "output/unicode_text.h"

namespace tolvar {

// With no `failure`, the message stands alone. With no message, the failure stands alone. With
// both, "Kaydetme sırasında hata oluştu" and "disk dolu" give "Kaydetme sırasında hata oluştu:
// disk dolu".
QString ExportRunner::FailureText(const QString& failure, const QString& message) {
  if (failure.isEmpty()) return message;
  return message.isEmpty() ? failure : failure + QStringLiteral(": ") + message;
}

bool ExportRunner::Run(const QString& label, const std::function<void(const WriteProgress&)>& work,
                       const QString& failure) {
  try {
    work([this, &label](int done, int total) {
      feedback_.Progress(label, done, total);
      // Input events are left queued, so the window repaints during the export but a click cannot
      // start another command partway through.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
  } catch (const Error& e) {
    // The indicator is taken down before the box opens, so the box does not appear over a running
    // indicator.
    feedback_.ProgressDone();
    feedback_.ShowError(FailureText(failure, FromCp1254(e.what())));
    return false;
  } catch (...) {
    feedback_.ProgressDone();
    // Other exceptions still end the indicator and then go on to the window's general error
    // report.
    throw;
  }
  feedback_.ProgressDone();
  return true;
}

bool ExportRunner::RunInBackground(const QString& label, const std::function<void()>& work,
                                   const QString& failure) {
  // A total of 0 makes this a busy indicator, because a background job sends no progress reports.
  feedback_.Progress(label, 0, 0);
  std::exception_ptr thrown;
  QEventLoop loop;
  // `work` and `thrown` are captured by reference. This holds because the function does not return
  // before wait() has seen the thread end.
  std::unique_ptr<QThread> worker(QThread::create([&work, &thrown] {
    try {
      work();
    } catch (...) {
      thrown = std::current_exception();
    }
  }));
  // finished is emitted on the worker thread, so quit() reaches this loop as a queued call. A
  // worker that ends before exec() starts still ends the loop.
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // After the loop, this makes sure the thread has fully finished before `thrown` is read and the
  // QThread is destroyed.
  worker->wait();
  // Rethrowing inside Run gives the captured exception the same handling as one thrown on this
  // thread. Run also calls ProgressDone, which removes the busy indicator.
  return Run(label, [&thrown](const WriteProgress&) {
    if (thrown) std::rethrow_exception(thrown);
  }, failure);
}

}  // namespace tolvar
