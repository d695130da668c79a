#pragma once
// Driving modal dialogs from widget tests: the dialog's own event loop blocks the test, so what the
// user would do is queued to run once the dialog is up.
//
//   alAbrirse([](QDialog* d) { pulsar(d, Qt::Key_Escape); });
//   QCOMPARE(AbrirAlgo(), mrCancel);

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs accion on the modal dialog as soon as its own event loop shows it and it has the focus.
// With NV_PAUSA_DIALOGOS set to a number of milliseconds, each dialog is left that long first, so
// that a person, or a screenshot, can look at it.
inline void alAbrirse(std::function<void(QDialog*)> accion)
{
    auto* reloj = new QTimer;
    reloj->setInterval(5);
    const int pausa = qEnvironmentVariableIntValue("NV_PAUSA_DIALOGOS");
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, accion, pausa] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        if (!d->isActiveWindow()) {
            d->activateWindow();
            return;
        }
        reloj->stop();
        reloj->deleteLater();
        if (pausa > 0)
            QTest::qWait(pausa);
        QPointer<QDialog> abierto = d;
        accion(d);
        // A check that failed inside accion returned early; the dialog must not wait forever.
        if (abierto && abierto->isVisible())
            abierto->reject();
    });
    reloj->start();
}

// The key as the user presses it: to the focused control, from where it bubbles up.
inline void pulsar(QDialog* d, Qt::Key k)
{
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco && foco->window() == d ? foco : d, k);
}

// The dialog's control of that object name; a missing one is reported, and answers nullptr.
template <class T> T* hijo(QDialog* d, const char* nombre)
{
    T* w = d->findChild<T*>(QLatin1String(nombre));
    if (!w)
        qWarning("no control %s", nombre);
    return w;
}

// Answers the modal dialogs that open one after another above `debajo` (the window the test drives,
// or none), one step each and in order; each dialog's title is added to vistos (when given), so that
// a test sees which questions were asked and in which order. The next dialog is waited for before a
// step runs, so a step may open the next dialog itself (a key that opens a picker). Steps left when
// `ambito` (when given) is destroyed are dropped, so that they never answer another test's dialogs.
inline void alAbrirseEnOrden(QDialog* debajo, QStringList* vistos, QList<std::function<void(QDialog*)>> pasos,
    QObject* ambito = nullptr, QDialog* anterior = nullptr)
{
    if (pasos.isEmpty())
        return;
    const std::function<void(QDialog*)> paso = pasos.takeFirst();
    QPointer<QDialog> base = debajo;
    QPointer<QDialog> previo = anterior;
    auto* reloj = new QTimer(ambito);
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, base, previo, vistos, paso, pasos, ambito] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d == base || d == previo || !d->isVisible())
            return;
        if (!d->isActiveWindow()) {
            d->activateWindow();
            return;
        }
        reloj->stop();
        reloj->deleteLater();
        if (vistos)
            vistos->append(d->windowTitle());
        alAbrirseEnOrden(base, vistos, pasos, ambito, d);
        QPointer<QDialog> abierto = d;
        paso(d);
        // A check that failed inside the step returned early; the dialog must not wait forever.
        if (abierto && abierto->isVisible())
            abierto->reject();
    });
    reloj->start();
}

// The picture window (util's image dialog, "FrmqmkImagenes") does not block its caller's loop:
// accion runs on it once it is found shown among the windows.
inline void alMostrarseImagen(std::function<void(QWidget*)> accion)
{
    auto* reloj = new QTimer;
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, accion] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("FrmqmkImagenes") && w->isVisible()) {
                reloj->stop();
                reloj->deleteLater();
                accion(w);
                return;
            }
    });
    reloj->start();
}

// The visible entries of a menu as the user reads them, a disabled one followed by "(-)".
inline QStringList textosDelMenu(const QMenu* m)
{
    QStringList r;
    for (const QAction* a : m->actions())
        if (a->isVisible() && !a->isSeparator())
            r << a->text() + (a->isEnabled() ? QString() : QStringLiteral("(-)"));
    return r;
}
