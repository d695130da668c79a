#include "ui/qmkStringUi.h"

#include <QFont>
#include <QTest>

class TstQmkStringUi : public QObject {
    Q_OBJECT

private slots:
    void medidas()
    {
        QFont chica;
        chica.setPixelSize(10);
        QFont grande = chica;
        grande.setPixelSize(30);

        QCOMPARE(AnchoTextoEnPixeles(chica, ""), 0);
        QCOMPARE(AnchoCaracteresEnPixeles(chica, 0), 0);
        const int unaX = AnchoCaracteresEnPixeles(chica, 1);
        QVERIFY(unaX > 0);
        QCOMPARE(AnchoCaracteresEnPixeles(chica, 5), AnchoTextoEnPixeles(chica, "XXXXX"));
        QVERIFY(AnchoCaracteresEnPixeles(chica, 5) > 4 * unaX);
        QVERIFY(AnchoTextoEnPixeles(grande, "Importe") > 2 * AnchoTextoEnPixeles(chica, "Importe"));

        QVERIFY(AltoTextoEnPixeles(chica) >= 10);
        QVERIFY(AltoTextoEnPixeles(grande) > 2 * AltoTextoEnPixeles(chica));
    }
};

QTEST_MAIN(TstQmkStringUi)
#include "tst_qmkStringUi.moc"
