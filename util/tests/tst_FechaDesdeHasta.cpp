/*
 * Drives the date-range and period dialogs with synthetic key presses and checks the result code,
 * dates and period name they hand back through reference arguments. The dialog call blocks, so a
 * test first queues a callback with alAbrirse; the callback runs while the dialog is open and has
 * to close it, or the call would not return. What the callback sees goes into locals, which are
 * compared once the call is over. Today's date comes from a hook that reads m_hoy, so a test that
 * depends on it sets that member before opening the dialog.
 */
#include "NvPruebaDialogos.h"
#include "RegistroMensajes.h"
#include "qmkAppMessage.h"
#include "ui/DlgPeriodo.h"
#include "ui/FechaDesdeHasta.h"
#include "ui/GanchosDialogos.h"
#include "ui/TAppMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <functional>

class TstFechaDesdeHasta : public QObject {
    Q_OBJECT

    TAppMsg m_appMsg;
    // Date reported as the server's, always at 9:30. QtTest runs the slots on one object, so a
    // test that does not set it inherits the value of the previous one, or an invalid date when
    // run alone.
    QDate m_hoy;

private slots:
    void initTestCase()
    {
        // The lambda reads m_hoy at each call, so assigning a new date is enough and the hook need
        // not be installed again.
        GanchosDialogos::fechaHoraServidor = [this] { return QDateTime(m_hoy, QTime(9, 30)); };
    }

    // The hook captures this object, so it is cleared before the object goes away.
    void cleanupTestCase() { GanchosDialogos::fechaHoraServidor = nullptr; }

    // Runs before every test and data row. A failed comparison returns early and could leave
    // Enter-as-Tab on for the next test.
    void init() { DesactivarEnterComoTab(); }

    // The quick keys against a fixed server date; F2 accepts.
    void rangosRapidos_data()
    {
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        const QDate hoy(2024, 8, 31);
        QTest::newRow("F5 today") << hoy << int(Qt::Key_F5) << hoy << hoy;
        QTest::newRow("F6 month") << hoy << int(Qt::Key_F6) << QDate(2024, 8, 1) << QDate(2024, 8, 31);
        QTest::newRow("F7 year") << hoy << int(Qt::Key_F7) << QDate(2024, 1, 1) << QDate(2024, 12, 31);
        // Six months before 31 August would be 31 February, so the start falls back to the 29th.
        // The end then takes that same day, 29 August, and not today's 31st.
        QTest::newRow("F8 leap year") << hoy << int(Qt::Key_F8) << QDate(2024, 2, 29) << QDate(2024, 8, 29);
        QTest::newRow("F8 common year")
            << QDate(2023, 8, 31) << int(Qt::Key_F8) << QDate(2023, 2, 28) << QDate(2023, 8, 28);
        QTest::newRow("F9 twelve months") << hoy << int(Qt::Key_F9) << QDate(2023, 8, 31) << hoy;
        // With no 29 February in 2023 the start becomes the 28th, and the end follows it to 28
        // February 2024, one day before today. In the row above both ends keep day 31.
        QTest::newRow("F9 from 29 February")
            << QDate(2024, 2, 29) << int(Qt::Key_F9) << QDate(2023, 2, 28) << QDate(2024, 2, 28);
        QTest::newRow("F12 no period") << hoy << int(Qt::Key_F12) << QDate(1900, 1, 1) << QDate(2099, 12, 31);
    }

    void rangosRapidos()
    {
        QFETCH(QDate, hoy);
        QFETCH(int, tecla);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        m_hoy = hoy;
        // Matches none of the expected ranges, so a key that did nothing would fail the row.
        QDate d1(2020, 1, 10), d2(2020, 1, 20);
        bool marcado = false;
        alAbrirse([&](QDialog* d) {
            pulsar(d, Qt::Key(tecla));
            // Proves that the key also selected some radio button, not which one. It has to be
            // read before F2 closes the dialog.
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                marcado = marcado || r->isChecked();
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirFechaDesdeHasta(QString(), d1, d2), int(mrOk));
        QVERIFY(marcado);
        QCOMPARE(d1, desde);
        QCOMPARE(d2, hasta);
    }

    void aperturaYCancelar()
    {
        m_hoy = QDate(2024, 5, 15);
        // A null start date is shown as today, 15 May 2024, which also gives the month and year
        // boxes their values. The variable itself must still be null after cancelling.
        QDate d1, d2(2024, 6, 1);
        QString titulo, mes, anio;
        QDate vistoDesde, vistoHasta;
        bool algunoMarcado = true;
        QWidget* foco = nullptr;
        QWidget* pickerDesde = nullptr;
        alAbrirse([&](QDialog* d) {
            titulo = d->windowTitle();
            vistoDesde = hijo<QDateEdit>(d, "DTPckFDesde")->date();
            vistoHasta = hijo<QDateEdit>(d, "DTPckFHasta")->date();
            mes = hijo<QComboBox>(d, "CmbxMes")->currentText();
            anio = hijo<QComboBox>(d, "CmbxAno")->currentText();
            algunoMarcado = false;
            for (QRadioButton* r : d->findChildren<QRadioButton*>())
                algunoMarcado = algunoMarcado || r->isChecked();
            foco = QApplication::focusWidget();
            pickerDesde = hijo<QDateEdit>(d, "DTPckFDesde");
            // Changes the range before Escape, so that there is something for the cancel to
            // discard.
            pulsar(d, Qt::Key_F6);
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(
            AbrirFechaDesdeHasta(QStringLiteral("Comprobantes Impagos entre Fechas"), d1, d2), int(mrCancel));
        QCOMPARE(titulo, QStringLiteral("Comprobantes Impagos entre Fechas"));
        QCOMPARE(vistoDesde, m_hoy);
        QCOMPARE(vistoHasta, QDate(2024, 6, 1));
        QCOMPARE(mes, QStringLiteral("Mayo"));
        QCOMPARE(anio, QStringLiteral("2024"));
        QVERIFY(!algunoMarcado);
        QVERIFY(foco && (foco == pickerDesde || foco->parentWidget() == pickerDesde));
        QCOMPARE(d1, QDate());
        QCOMPARE(d2, QDate(2024, 6, 1));

        // Second opening, with an empty title, to see the default one.
        alAbrirse([&](QDialog* d) {
            titulo = d->windowTitle();
            pulsar(d, Qt::Key_Escape);
        });
        AbrirFechaDesdeHasta(QString(), d1, d2);
        QCOMPARE(titulo, QStringLiteral("Fechas"));
    }

    // The no-period choice is applied even on Escape: the call returns mrCancel, yet d1 and d2
    // become 1 January 1900 and 31 December 2099. A caller therefore cannot read mrCancel as
    // "dates unchanged".
    void sinPeriodoDeshabilitaYCancelarLoAplica()
    {
        m_hoy = QDate(2024, 5, 15);
        QDate d1(2024, 1, 1), d2(2024, 1, 31);
        // Each flag starts at the opposite of its expected value, so a callback that never ran
        // would fail the test.
        bool habilitadoCon = false, habilitadoSin = true, habilitadoOtraVez = false;
        alAbrirse([&](QDialog* d) {
            auto* mes = hijo<QComboBox>(d, "CmbxMes");
            habilitadoCon = mes->isEnabled() && hijo<QDateEdit>(d, "DTPckFHasta")->isEnabled();
            pulsar(d, Qt::Key_F12);
            // Joined with "or", so a single control left enabled is enough to fail.
            habilitadoSin = mes->isEnabled() || hijo<QComboBox>(d, "CmbxAno")->isEnabled()
                || hijo<QDateEdit>(d, "DTPckFDesde")->isEnabled()
                || hijo<QDateEdit>(d, "DTPckFHasta")->isEnabled();
            // Another quick key leaves the no-period state and enables the controls again. The
            // second F12 restores it, since the state at the moment of Escape is what counts.
            pulsar(d, Qt::Key_F7);
            habilitadoOtraVez = mes->isEnabled();
            pulsar(d, Qt::Key_F12);
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirFechaDesdeHasta(QString(), d1, d2), int(mrCancel));
        QVERIFY(habilitadoCon);
        QVERIFY(!habilitadoSin);
        QVERIFY(habilitadoOtraVez);
        QCOMPARE(d1, QDate(1900, 1, 1));
        QCOMPARE(d2, QDate(2099, 12, 31));
    }

    void mesYAnio()
    {
        m_hoy = QDate(2024, 5, 15);
        QDate d1(2023, 5, 15), d2(2023, 6, 30);
        alAbrirse([&](QDialog* d) {
            // Indexes start at zero, so 1 is February. The year comes from d1, and the range
            // becomes 1 to 28 February 2023; the old end in June is dropped.
            hijo<QComboBox>(d, "CmbxMes")->setCurrentIndex(1);
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirFechaDesdeHasta(QString(), d1, d2), int(mrOk));
        QCOMPARE(d1, QDate(2023, 2, 1));
        QCOMPARE(d2, QDate(2023, 2, 28));

        d1 = QDate(2023, 11, 10);
        d2 = QDate(2023, 11, 12);
        alAbrirse([&](QDialog* d) {
            auto* anio = hijo<QComboBox>(d, "CmbxAno");
            // Typed key by key so that the dialog sees each partial year. November, taken from d1,
            // must survive them and give 1 to 30 November 2024.
            anio->lineEdit()->clear();
            QTest::keyClicks(anio->lineEdit(), "2024"); // passes through 2, 20 and 202
            auto* mes = hijo<QComboBox>(d, "CmbxMes");
            mes->lineEdit()->setText(QStringLiteral("Diciembr")); // not a month: nothing changes
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirFechaDesdeHasta(QString(), d1, d2), int(mrOk));
        QCOMPARE(d1, QDate(2024, 11, 1));
        QCOMPARE(d2, QDate(2024, 11, 30));
    }

    void hastaAnteriorRechazado()
    {
        // Created before the dialog opens, so that the text of the refusal is collected for the
        // comparison below.
        RegistroMensajes registro;
        QDate d1(2024, 3, 10), d2(2024, 3, 9);
        bool abierto = false;
        QWidget* foco = nullptr;
        QWidget* pickerDesde = nullptr;
        alAbrirse([&](QDialog* d) {
            pickerDesde = hijo<QDateEdit>(d, "DTPckFDesde");
            // Focus is moved to the end date first; finding it on the start date afterwards shows
            // that the refusal moved it.
            hijo<QDateEdit>(d, "DTPckFHasta")->setFocus();
            pulsar(d, Qt::Key_F2);
            abierto = d->isVisible();
            foco = QApplication::focusWidget();
            // The refused F2 leaves the dialog open, so Escape is needed to let the call return.
            pulsar(d, Qt::Key_Escape);
        });
        QCOMPARE(AbrirFechaDesdeHasta(QString(), d1, d2), int(mrCancel));
        QVERIFY(abierto);
        QVERIFY(foco && (foco == pickerDesde || foco->parentWidget() == pickerDesde));
        QCOMPARE(registro.textos(),
            QStringList { QStringLiteral("La fecha \"Desde\" no puede ser superior a la fecha \"Hasta\".") });
        QCOMPARE(d1, QDate(2024, 3, 10));
        QCOMPARE(d2, QDate(2024, 3, 9));
    }

    // Crosses both dialogs with both earlier states of the mode, four rows in all.
    void enterComoTab_data()
    {
        QTest::addColumn<bool>("periodo");
        QTest::addColumn<bool>("antes");
        for (bool periodo : { false, true }) {
            for (bool antes : { false, true })
                QTest::addRow("%s, %s before", periodo ? "period" : "range", antes ? "on" : "off")
                    << periodo << antes;
        }
    }

    // The dialog must have Enter-as-Tab on while it is open and put back the state it found.
    // Testing only from "off" would not tell restoring from plain switching off.
    void enterComoTab()
    {
        QFETCH(bool, periodo);
        QFETCH(bool, antes);
        antes ? ActivarEnterComoTab() : DesactivarEnterComoTab();
        bool mientras = false;
        alAbrirse([&](QDialog* d) {
            mientras = EnterComoTabActivo();
            pulsar(d, Qt::Key_Escape);
        });
        QDate d1(2024, 1, 1), d2(2024, 1, 2);
        QString nombre;
        periodo ? AbrirDlgPeriodo(QString(), nombre, d1, d2) : AbrirFechaDesdeHasta(QString(), d1, d2);
        QVERIFY(mientras);
        QCOMPARE(EnterComoTabActivo(), antes);
    }

    // The halves run from the 1st to the 15th and from the 16th to the end of the month. Ticking
    // both or neither means the whole month, with no suffix in the name; February 2024 also checks
    // the 29-day end.
    void periodo_data()
    {
        QTest::addColumn<bool>("primera");
        QTest::addColumn<bool>("segunda");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::newRow("both") << true << true << "02/2024" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("neither") << false << false << "02/2024" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("first") << true << false << "02/2024 1er.Quincena" << QDate(2024, 2, 1)
                               << QDate(2024, 2, 15);
        QTest::newRow("second") << false << true << "02/2024 2da.Quincena" << QDate(2024, 2, 16)
                                << QDate(2024, 2, 29);
    }

    void periodo()
    {
        QFETCH(bool, primera);
        QFETCH(bool, segunda);
        QFETCH(QString, nombre);
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        // Only d1 is filled in, and it decides the month and year shown at opening. The old name
        // must be overwritten.
        QDate d1(2024, 2, 20), d2;
        QString n = QStringLiteral("viejo");
        QString mes, anio, titulo;
        alAbrirse([&](QDialog* d) {
            titulo = d->windowTitle();
            mes = hijo<QComboBox>(d, "CmbxMes")->currentText();
            anio = hijo<QComboBox>(d, "CmbxAno")->currentText();
            // Both boxes are set in every row, so the result does not depend on how the dialog
            // first ticks them.
            hijo<QCheckBox>(d, "cxChkBx1erQ")->setChecked(primera);
            hijo<QCheckBox>(d, "cxChkBx2daQ")->setChecked(segunda);
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirDlgPeriodo(QString(), n, d1, d2), int(mrOk));
        QCOMPARE(titulo, QStringLiteral("Seleccione un Periodo"));
        QCOMPARE(mes, QStringLiteral("Febrero"));
        QCOMPARE(anio, QStringLiteral("2024"));
        QCOMPARE(n, nombre);
        QCOMPARE(d1, desde);
        QCOMPARE(d2, hasta);
    }

    void periodoCanceladoYMalEscrito()
    {
        RegistroMensajes registro;
        QDate d1(2024, 2, 20), d2(2024, 3, 1);
        QString n = QStringLiteral("viejo");
        alAbrirse([&](QDialog* d) { pulsar(d, Qt::Key_Escape); });
        QCOMPARE(AbrirDlgPeriodo(QString(), n, d1, d2), int(mrCancel));
        // Cancelling empties the name but leaves both dates as they were.
        QCOMPARE(n, QString());
        QCOMPARE(d1, QDate(2024, 2, 20));
        QCOMPARE(d2, QDate(2024, 3, 1));

        bool abierto = false;
        alAbrirse([&](QDialog* d) {
            // A year that is not a number makes F2 show the message and keep the dialog open. The
            // same opening is then corrected to index 11, December, and 2031, which gives
            // "12/2031" and 1 to 31 December.
            hijo<QComboBox>(d, "CmbxAno")->lineEdit()->setText(QStringLiteral("20x4"));
            pulsar(d, Qt::Key_F2);
            abierto = d->isVisible();
            hijo<QComboBox>(d, "CmbxAno")->lineEdit()->setText(QStringLiteral("2031"));
            hijo<QComboBox>(d, "CmbxMes")->setCurrentIndex(11);
            pulsar(d, Qt::Key_F2);
        });
        QCOMPARE(AbrirDlgPeriodo(QString(), n, d1, d2), int(mrOk));
        QVERIFY(abierto);
        // Exactly one message: neither the earlier cancel nor the corrected F2 may add another.
        QCOMPARE(registro.textos(), QStringList { QStringLiteral("El período ingresado es Incorrecto.") });
        QCOMPARE(n, QStringLiteral("12/2031"));
        QCOMPARE(d1, QDate(2031, 12, 1));
        QCOMPARE(d2, QDate(2031, 12, 31));
    }
};

QTEST_MAIN(TstFechaDesdeHasta)
#include "tst_FechaDesdeHasta.moc"
