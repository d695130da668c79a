/*
 * Checks the message boxes through the free functions that show them, with the Qt presenter
 * installed once at the start. Modal calls block, so a test arms alAbrirse first, and its polling
 * timer passes the visible box to a callback that inspects it and answers it. The progress notice
 * is not modal and is examined directly between calls. Two settings outlive a test, the countdown
 * interval of TFrmMensajes and the Enter-as-Tab mode, so a test that changes either puts it back
 * before it ends.
 */
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "ui/FrmMensajes.h"
#include "ui/TAppMsg.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Runs accion on the modal box as soon as the box's own event loop shows it.
void alAbrirse(std::function<void(QWidget*)> accion)
{
    auto* reloj = new QTimer;
    reloj->setInterval(5);
    // Both values are captured by copy, because this function returns before the box is opened.
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, accion] {
        QWidget* caja = QApplication::activeModalWidget();
        // Not shown yet: keep polling on the next tick.
        if (!caja || !caja->isVisible())
            return;
        // Stopped before the action runs, so that events processed inside it cannot start it a
        // second time. The timer is released with deleteLater because this code runs inside its
        // own signal.
        reloj->stop();
        reloj->deleteLater();
        accion(caja);
    });
    reloj->start();
}

QStringList textosDeEtiquetas(QWidget* w)
{
    QStringList r;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        // Hidden labels and labels without text, such as one holding an icon, are left out.
        if (l->isVisible() && !l->text().isEmpty())
            r << l->text();
    }
    return r;
}

// Returns the first visible button, or null when the box shows none, which is how the progress
// notice is recognised.
QPushButton* botonVisible(QWidget* w)
{
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->isVisible())
            return b;
    }
    return nullptr;
}

} // namespace

class TstFrmMensajes : public QObject {
    Q_OBJECT

    // The key filter is live, so a box that left Enter-as-Tab on would not answer Enter.
    TAppMsg m_appMsg;

private slots:
    void initTestCase()
    {
        InstalarPresentadorMensajesQt();
        // A short interval lets countdowns run out quickly. Tests that must answer before the end
        // raise it to 1000 and then return it to 20.
        TFrmMensajes::fijarIntervaloTimer(20);
    }

    void informacionYError()
    {
        QString titulo, texto;
        alAbrirse([&](QWidget* caja) {
            titulo = caja->windowTitle();
            texto = qobject_cast<QMessageBox*>(caja)->text();
            QTest::keyClick(caja, Qt::Key_Return);
        });
        // The carriage return in the text must reach the box as a newline.
        MsjError(QStringLiteral("Se ha interrumpido.\rMensaje : x"));
        QCOMPARE(titulo, QStringLiteral("Error"));
        QCOMPARE(texto, QStringLiteral("Se ha interrumpido.\nMensaje : x"));

        alAbrirse([&](QWidget* caja) {
            texto = qobject_cast<QMessageBox*>(caja)->text();
            QTest::keyClick(caja, Qt::Key_Escape);
        });
        // With 0 the call shows the notice and returns true, even though the box is closed with
        // Escape.
        QVERIFY(MsjSinResultado(0));
        QCOMPARE(texto, QStringLiteral("Consulta sin Resultado."));
    }

    void siNoConTeclas_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("resultado");
        QTest::newRow("Enter pulsa Sí") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc es No") << int(Qt::Key_Escape) << false;
        QTest::newRow("N es No") << int(Qt::Key_N) << false;
    }

    // With Enter-as-Tab on, Enter still answers the question: the box turns the mode off.
    void siNoConTeclas()
    {
        QFETCH(int, tecla);
        QFETCH(bool, resultado);
        ActivarEnterComoTab();
        QStringList botones;
        alAbrirse([&](QWidget* caja) {
            for (QAbstractButton* b : qobject_cast<QMessageBox*>(caja)->buttons())
                botones << b->text();
            QWidget* foco = QApplication::focusWidget();
            // The key goes to the focused widget when it belongs to the box, as a real key press
            // would, and otherwise to the box itself.
            QTest::keyClick(foco && foco->window() == caja ? foco : caja, Qt::Key(tecla));
        });
        QCOMPARE(PreguntaIncluyePrecioCosto(), resultado);
        QVERIFY(EnterComoTabActivo());
        DesactivarEnterComoTab();
        QVERIFY(botones.contains(QStringLiteral("&Sí")));
        QVERIFY(botones.contains(QStringLiteral("&No")));
    }

    // Enter-as-Tab on: Enter on the focused button closes every kind of box instead of moving the
    // focus, and the mode is back on afterwards.
    void enterConEnterComoTab_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("error") << 0;
        QTest::newRow("información") << 1;
        QTest::newRow("con botones") << 2;
        QTest::newRow("temporizado") << 3;
    }

    void enterConEnterComoTab()
    {
        QFETCH(int, caso);
        ActivarEnterComoTab();
        bool cerrada = false;
        // Starts as true, so the check below fails if the callback never ran.
        bool modoDuranteLaCaja = true;
        alAbrirse([&](QWidget* caja) {
            modoDuranteLaCaja = EnterComoTabActivo();
            QWidget* foco = QApplication::focusWidget();
            // Without focus inside the box, the test gives it to the default button. The timed box
            // is not a QMessageBox, so the cast yields null and the first visible button is used.
            if (!foco || foco->window() != caja) {
                auto* mb = qobject_cast<QMessageBox*>(caja);
                if (QPushButton* b = mb && mb->defaultButton() ? mb->defaultButton() : botonVisible(caja)) {
                    b->setFocus();
                    foco = b;
                }
            }
            QTest::keyClick(foco ? foco : caja, Qt::Key_Return);
            cerrada = !caja->isVisible();
        });
        switch (caso) {
        case 0:
            MsjError(QStringLiteral("No se pudo grabar."));
            break;
        case 1:
            MsjInfo(QStringLiteral("Grabado."));
            break;
        case 2:
            QCOMPARE(MsjConBotones(QStringLiteral("Elija"), QStringLiteral("¿Qué hace?"), mtConfirmation,
                         { mbOK, mbCancel }, {}),
                int(mrOk));
            break;
        default:
            // At the short interval the five steps could run out before Enter arrives, and the
            // result would be mrCancel.
            TFrmMensajes::fijarIntervaloTimer(1000);
            QCOMPARE(MsjTemporizado(QStringLiteral("Guardado."), 5, 1), int(mrOk));
            TFrmMensajes::fijarIntervaloTimer(20);
            break;
        }
        QVERIFY(cerrada);
        QVERIFY(!modoDuranteLaCaja);
        QVERIFY(EnterComoTabActivo());
        DesactivarEnterComoTab();
    }

    // A box belongs to the active window; a screen closed while its question is open (by a timer,
    // say) takes the box with it, and the question then answers No instead of freeing it twice.
    void ventanaCerradaConLaPreguntaAbierta()
    {
        // On the heap because the callback deletes it while the question is still open.
        auto* ventana = new QWidget;
        ventana->show();
        QApplication::setActiveWindow(ventana);
        // Also accepts Qt's own active window, for platforms where the window system does not
        // confirm the activation.
        QVERIFY(QTest::qWaitForWindowActive(ventana) || QApplication::activeWindow() == ventana);
        bool vista = false;
        alAbrirse([&](QWidget* caja) {
            // Read before the delete, which destroys the box along with its parent.
            vista = caja->parentWidget() == ventana;
            delete ventana;
        });
        QVERIFY(!ConfirmaSiNo(QStringLiteral("¿Sigue?")));
        QVERIFY(vista);
    }

    // The box picks a function key, and only that key confirms. The callback asks which one it is,
    // tries wrong keys first and then presses the right one.
    void confirmaConTecla()
    {
        QString leyenda;
        int tecla = 0;
        int ancho = 0;
        QStringList cerroCon;
        alAbrirse([&](QWidget* caja) {
            auto* frm = qobject_cast<TFrmMensajes*>(caja);
            tecla = frm->RndKey();
            ancho = frm->width();
            for (const QString& t : textosDeEtiquetas(frm)) {
                if (t.contains(QStringLiteral("CONFIRMAR")))
                    leyenda = t;
            }
            // A neighbouring function key that must not confirm: for F3 (114) the offset from
            // VK_F1 (112) is 2, and one more gives F4. F12 wraps round to F1.
            const int otra = tecla == VK_F12 ? Qt::Key_F1 : Qt::Key_F1 + (tecla - VK_F1) + 1;
            // A key that closes the box is recorded here, so the list has to stay empty.
            for (int k : { int(Qt::Key_Return), int(Qt::Key_Escape), otra }) {
                QTest::keyClick(frm, Qt::Key(k));
                if (!frm->isVisible())
                    cerroCon << QString::number(k);
            }
            QTest::keyClick(frm, Qt::Key(Qt::Key_F1 + (tecla - VK_F1)));
        });
        QVERIFY(ConfirmaConTecla(QStringLiteral("Elimina el comprobante?")));
        QVERIFY(cerroCon.isEmpty());
        // VK_F1 is 112, so subtracting 111 gives the number in the legend: 114 reads F3.
        QCOMPARE(leyenda, QStringLiteral("(F%1) CONFIRMAR       (N) Anular").arg(tecla - 111));
        QCOMPARE(ancho, 600);

        // Both N and the keypad's decimal point answer No.
        for (const auto& [k, mods] :
            { std::pair { Qt::Key_N, Qt::NoModifier }, { Qt::Key_Period, Qt::KeypadModifier } }) {
            // The bindings are copied into named captures, since C++17 does not let a lambda
            // capture structured bindings directly.
            alAbrirse([k = k, mods = mods](QWidget* caja) { QTest::keyClick(caja, k, mods); });
            QVERIFY(!ConfirmaConTecla(QStringLiteral("Elimina el comprobante?")));
        }
    }

    void temporizadoCuentaYCancela()
    {
        QStringList captions;
        QString titulo;
        alAbrirse([&](QWidget* caja) {
            titulo = caja->windowTitle();
            QPushButton* b = botonVisible(caja);
            captions << b->text();
            // Samples the caption every 2 ms, much faster than the countdown steps, and records it
            // only when it changes. Being a child of the box, the timer dies with it and cannot
            // read a destroyed button.
            auto* espia = new QTimer(caja);
            QObject::connect(espia, &QTimer::timeout, caja, [b, &captions] {
                if (captions.last() != b->text())
                    captions << b->text();
            });
            espia->start(2);
        });
        QCOMPARE(MsjTemporizado(QStringLiteral("Se cierra solo."), 3, 2), int(mrCancel));
        QCOMPARE(titulo, QStringLiteral("Info"));
        // No caption with 0 is expected: after the last step the box closes by itself with
        // mrCancel.
        QCOMPARE(captions, (QStringList { "&Aceptar (3)", "&Aceptar (2)", "&Aceptar (1)" }));
    }

    void temporizadoAceptado()
    {
        TFrmMensajes::fijarIntervaloTimer(1000);
        alAbrirse([](QWidget* caja) { QTest::keyClick(caja, Qt::Key_Return); });
        QCOMPARE(MsjTemporizado(QStringLiteral("Guardado."), 5, 1), int(mrOk));
        TFrmMensajes::fijarIntervaloTimer(20);
    }

    void procesoNoModal()
    {
        // Returns at once, so no callback is needed and the window can be examined here.
        MsjProcesoMostrar(1, QStringLiteral("Procesando ..."));
        TFrmMensajes* primero = PresentadorQt()->notificacion();
        QVERIFY(primero && primero->isVisible() && !primero->isModal());
        QCOMPARE(primero->windowTitle(), QStringLiteral("Procesando ..."));
        QVERIFY(botonVisible(primero) == nullptr);
        // Showing a second notice leaves only the new text. The pointer is asked for again instead
        // of reusing the first, which may no longer be valid.
        MsjProcesoMostrar(0, QStringLiteral("Enviando mail ..."));
        QVERIFY(PresentadorQt()->notificacion() != nullptr);
        QCOMPARE(textosDeEtiquetas(PresentadorQt()->notificacion()), QStringList { "Enviando mail ..." });
        MsjProcesoCerrar();
        QVERIFY(PresentadorQt()->notificacion() == nullptr);
        // Closing again with nothing open must be accepted.
        MsjProcesoCerrar();
    }

    void conBotonesDevuelveElResultadoDelBoton()
    {
        QStringList captions;
        alAbrirse([&](QWidget* caja) {
            auto* mb = qobject_cast<QMessageBox*>(caja);
            for (QAbstractButton* b : mb->buttons()) {
                captions << b->text();
                if (b->text() == QStringLiteral("Endosar"))
                    b->click();
            }
        });
        // Captions do not pair with the buttons in the order written here: Endosar is second,
        // beside mbYes, but yields mrNo. Custom captions change the text, while the result code
        // stays that of the standard button.
        QCOMPARE(MsjConBotones(QStringLiteral("Cheque"), QStringLiteral("Qué hace con el cheque?"),
                     mtConfirmation, { mbNo, mbYes }, { "Depositar", "Endosar" }),
            int(mrNo));
        // Sorted so that the comparison does not depend on the order in which the box lists its
        // buttons.
        captions.sort();
        QCOMPARE(captions, (QStringList { "Depositar", "Endosar" }));
    }
};

QTEST_MAIN(TstFrmMensajes)
#include "tst_FrmMensajes.moc"
