// The header record routines that need no database.

#include "DtModComprobantes.h"

#include <QtTest>

// Checks three routines that work on document header records in memory: the test for a record
// holding data, the insertion into a fixed array of records, and the copy of a company's data into
// a header. The insertion relies on the same notion of data as the test: a slot with only a total
// counts as free and may be overwritten.
class TstRegistroComprobante : public QObject {
    Q_OBJECT

private slots:
    void conDatos_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("nroPtoVta");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("idEmpresa");
        QTest::addColumn<bool>("conDatos");
        QTest::newRow("vacio") << 0 << "" << 0 << 0 << false;
        // A point of sale made only of zeros counts as empty, the same as no text at all.
        QTest::newRow("punto_de_venta_ceros") << 0 << "0000" << 0 << 0 << false;
        QTest::newRow("punto_de_venta") << 0 << "0001" << 0 << 0 << true;
        QTest::newRow("id") << 10 << "" << 0 << 0 << true;
        QTest::newRow("tipo") << 0 << "" << 20 << 0 << true;
        QTest::newRow("empresa") << 0 << "" << 0 << 3 << true;
    }

    void conDatos()
    {
        QFETCH(int, id);
        QFETCH(QString, nroPtoVta);
        QFETCH(int, tipo);
        QFETCH(int, idEmpresa);
        QFETCH(bool, conDatos);
        TRComprobante c;
        c.IdComprobante = id;
        c.NroPtoVta = nroPtoVta;
        c.TipoComprobante = quint8(tipo);
        c.IdEmpresa = idEmpresa;
        // Neither the number nor the amounts count.
        c.NroComprobante = QStringLiteral("123");
        c.Total = 50;
        QCOMPARE(RComprobanteConDatos(c), conDatos);
    }

    void agregaEnElPrimerHueco()
    {
        TARComprobante lista {};
        TRComprobante c;
        c.IdComprobante = 5;
        AgregaComprobanteArray(lista, c);
        c.IdComprobante = 6;
        AgregaComprobanteArray(lista, c);
        // The slot keeps its own copy: changing c to 6 for the second call leaves the first slot
        // at 5.
        QCOMPARE(lista[0].IdComprobante, 5);
        QCOMPARE(lista[1].IdComprobante, 6);

        // A slot with only a total is free.
        lista[0] = TRComprobante {};
        lista[0].Total = 9;
        c.IdComprobante = 7;
        AgregaComprobanteArray(lista, c);
        QCOMPARE(lista[0].IdComprobante, 7);

        // An id alone is enough to occupy a slot, so this fills the array.
        for (TRComprobante& r : lista)
            r.IdComprobante = 1;
        const TARComprobante llena = lista;
        c.IdComprobante = 8;
        AgregaComprobanteArray(lista, c);
        // With no free slot the new record is dropped and nothing is overwritten; the whole array
        // is compared to prove it.
        QVERIFY(lista == llena);
    }

    void copiaEmpresa()
    {
        TREmpresa e;
        e.IdEmpresa = 12;
        e.Codigo = QStringLiteral("C1");
        // Longer than the header takes: the name is cut from 120 characters to 40, the address
        // from 60 to 40 and the town from 60 to 20.
        e.Nombre = QString(120, u'n');
        e.Direccion = QString(60, u'd');
        e.Localidad = QString(60, u'l');
        e.Provincia = QStringLiteral("Córdoba");
        e.CodigoProvincia = 3;
        e.CodCondIVA = 2;
        e.IdCondPago = 4;
        e.CUIT = QStringLiteral("30-71234567-1");
        e.Id_Vendedor = 5;
        e.CodigoVendedor = QStringLiteral("V5");
        e.Id_Garante = 6;
        e.Cod_Garante = QStringLiteral("G6");
        e.Telefono = QStringLiteral("no se copia");

        TRComprobante c;
        c.IdComprobante = 99;
        c.Total = 10;
        CopiaEmpresaAComprobante(e, c);
        QCOMPARE(c.IdEmpresa, 12);
        QCOMPARE(c.NombreEmpresa, QString(40, u'n'));
        QCOMPARE(c.DireccionEmpresa, QString(40, u'd'));
        QCOMPARE(c.LocalidadEmpresa, QString(20, u'l'));
        QCOMPARE(c.ProvinciaEmpresa, QStringLiteral("Córdoba"));
        QCOMPARE(c.NroCUIT, e.CUIT);
        QCOMPARE(c.CodCondIva, quint8(2));
        QCOMPARE(c.IdCondPago, quint8(4));
        QCOMPARE(c.CodigoProvincia, quint8(3));
        QCOMPARE(c.IdVendedor, 5);
        QCOMPARE(c.CodigoGarante, QStringLiteral("G6"));
        // The copy touches only company data, so the id and total set beforehand must survive.
        QCOMPARE(c.IdComprobante, 99);
        QCOMPARE(c.Total, 10.0);
    }
};

// Starts a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstRegistroComprobante)
#include "tst_RegistroComprobante.moc"
