// The main window's four treasury operations, with the program as composed, each walked to the
// composition screen: company (or bank), amount, application, composition. With NV_CAPTURAS set
// each composition is saved as a picture to look at.
//
// Fixture: own company 1 (a registered VAT payer and a withholding agent of the four taxes),
// branch 1 in pesos, point of sale 1; customer "CLI" and supplier "PRO" without unpaid documents,
// own bank "BCO1", a received cheque in portfolio.

#include "Acciones.h"
#include "CobrosPagosConformacion.h"
#include "DtMod.h"
#include "Empresas.h"
#include "NvCapturas.h"
#include "NvFirmaPrueba.h"
#include "NvPruebaDialogos.h"
#include "NvTestDb.h"
#include "RegistrarTodo.h"
#include "Registros.h"
#include "TiposComprobantes.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

Q_DECLARE_METATYPE(TOperCobranza)

namespace {

// Types the code into the company look-up and accepts it.
void ElegirEmpresa(QDialog* d, const QString& codigo)
{
    auto* cod = hijo<QLineEdit>(d, "JvEditCod");
    cod->setFocus();
    cod->setText(codigo);
    QTest::keyClick(cod, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
}

void Importe(QDialog* d, double importe)
{
    hijo<QDoubleSpinBox>(d, "JvCalcEdtImporte")->setValue(importe);
    hijo<QPushButton>(d, "JvXPBtnAceptar")->click();
}

} // namespace

class TstConformacionDesdePrincipal : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_conformacionprincipal"), false };
    NvFirmaPrueba m_firma { m_db };
    RegistroMensajes& m_mensajes = m_firma.mensajes();

    void ejecutar(const QString& sql) { m_firma.ejecutar(sql); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TOperCobranza>();
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_firma.crear(), qPrintable(m_firma.error()));
        QVERIFY2(m_firma.insertarFirma(1), qPrintable(m_firma.error()));
        ejecutar("UPDATE Sucursales SET Moneda = 'P', MonedaExtranjeraCaja = 'D', MuestraComprobantesImpagosAlCobrar = 0 "
                 "WHERE Id_Sucursal = 1");
        ejecutar("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'");
        ejecutar("UPDATE Entidades SET CodCondIVA = 2 WHERE Id_Entidad = 1");
        ejecutar("CALL InicTasasIVA(1)");
        ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
                 "(1, 1, '0001', 'Mostrador', 20)");
        ejecutar("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, CuentaCC, Divisa, CodCondIVA, "
                 "CUIT, Estado) VALUES (50, 1, 'CLI', 'Cliente Ejemplo SRL', 'C', 1, 'P', 2, '30712345671', 20), "
                 "(51, 1, 'PRO', 'Proveedor Ejemplo SA', 'P', 1, 'P', 2, '30698765432', 20), "
                 "(70, 1, 'BCO1', 'Banco Nación Cta.Cte.', 'B', 1, 'P', 0, '', 20)");
        ejecutar("UPDATE Empresas SET Id_Sucursal = 1 WHERE Id_Empresa IN (50, 51, 70)");
        ejecutar("UPDATE Empresas SET CodigoProvincia = 2 WHERE Id_Empresa = 51");
        ejecutar("INSERT INTO Entidades_AgentePercRet (Id_Entidad, Id_TipoTributo, Id_Provincia, TipoAgente, Concepto, "
                 "PorcDefault, Estado) VALUES (1, 4, 0, 'Retención', 'Ganancias', 0, 20), "
                 "(1, 2, 2, 'Retención', 'IIBB Buenos Aires', 3, 20), (1, 3, 0, 'Retención', 'IVA', 0, 20), "
                 "(1, 5, 0, 'Retención', 'SUSS', 0, 20)");
        ejecutar("INSERT INTO Cheques (Id_Entidad, Id_Sucursal, NroInterno, NroCheque, CodigoBanco, Banco, RecibidoDe, "
                 "Importe, EnCartera, Clase, FechaRecibido, FechaDeposito, Estado) VALUES (1, 1, '1', '12345678', "
                 "'NACION', 'Banco Nación', 'Cliente Ejemplo SRL', 1500, TRUE, 3, CURDATE(), CURDATE(), 20)");
        QVERIFY(m_firma.conectarDtMod());
        QVERIFY(m_firma.activar(1, 1));
        m_firma.mensajes();
        CreaDtModEmpresas();
        RegistrarTodo();
        UsuarioActivo.IdUsuario = 1;
        UsuarioActivo.Usuario = QStringLiteral("admin");
        UsuarioActivo.IdPerfil = 1;
        InicTiposComprobantes(2);
    }

    void cleanupTestCase()
    {
        LiberaDtModEmpresas();
        m_firma.liberar();
    }

    void operaciones_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<bool>("aplicacion"); // asks for a payment on account
        QTest::addColumn<QString>("titulo");
        QTest::newRow("cobro") << "ActCajaCobroEmpresa" << "CLI" << true
                               << "Conformación de Cobro a Empresa : CLI - Cliente Ejemplo SRL";
        QTest::newRow("pago") << "ActCajaPagoEmpresa" << "PRO" << true
                              << "Conformación de Pago a Empresa : PRO - Proveedor Ejemplo SA";
        QTest::newRow("deposito") << "ActBancosDeposito" << "BCO1" << false
                                  << "Conformación de Depósito en Banco : BCO1 - Banco Nación Cta.Cte.";
        QTest::newRow("venta de cheques") << "ActBancosVtaChq" << "BCO1" << false
                                          << "Conformación de Venta Cheques a : BCO1 - Banco Nación Cta.Cte.";
    }
    void operaciones()
    {
        QFETCH(QString, accion);
        QFETCH(QString, empresa);
        QFETCH(bool, aplicacion);
        QFETCH(QString, titulo);
        QVERIFY(RegistroPantallas::Registrada(QStringLiteral("ActCajaCobroEmpresaExecute")));
        m_mensajes.limpiar();
        if (aplicacion)
            m_mensajes.responder(mrYes);
        QStringList vistos;
        QString visto;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        alAbrirseEnOrden(nullptr, &vistos,
            {
                [&](QDialog* d) { ElegirEmpresa(d, empresa); },
                [&](QDialog* d) { Importe(d, 12100); },
                [&](QDialog* d) {
                    visto = d->windowTitle();
                    auto* tabs = hijo<QTabWidget>(d, "cxPgCtrlDetalle");
                    if (accion == QStringLiteral("ActCajaCobroEmpresa")) {
                        // A received cheque and a card coupon.
                        pulsar(d, Qt::Key_Insert);
                        hijo<QLineEdit>(d, "DBEditNroChq")->setText(QStringLiteral("00123456"));
                        hijo<QDoubleSpinBox>(d, "JvDBCalcEdtImporteChq")->setValue(5000);
                        emit hijo<QDoubleSpinBox>(d, "JvDBCalcEdtImporteChq")->valueChanged(5000);
                        pulsar(d, Qt::Key_F2);
                        pulsar(d, Qt::Key_F7);
                        pulsar(d, Qt::Key_Insert);
                        hijo<QLineEdit>(d, "DBEditNroTarjeta")->setText(QStringLiteral("4509953566233704"));
                        hijo<QDoubleSpinBox>(d, "JvDBCalcEdtImporteTarj")->setValue(3000);
                        emit hijo<QDoubleSpinBox>(d, "JvDBCalcEdtImporteTarj")->valueChanged(3000);
                        pulsar(d, Qt::Key_F2);
                        tabs->setCurrentIndex(0);
                        capturarVentana(d, QStringLiteral("desde-principal-cobro-cheques"));
                        tabs->setCurrentIndex(2);
                        capturarVentana(d, QStringLiteral("desde-principal-cobro-tarjeta"));
                    } else if (accion == QStringLiteral("ActCajaPagoEmpresa")) {
                        pulsar(d, Qt::Key_F8);
                        auto* subTabs = hijo<QTabWidget>(d, "PgCtrlRetenciones");
                        for (int i = 0; i < subTabs->count(); ++i) {
                            subTabs->setCurrentIndex(i);
                            capturarVentana(d, QStringLiteral("desde-principal-pago-subtab-%1").arg(i));
                        }
                        hijo<QCheckBox>(d, "ChkBoxFactM")->click();
                        subTabs->setCurrentIndex(0);
                        capturarVentana(d, QStringLiteral("desde-principal-pago-clase-M"));
                    } else {
                        capturarVentana(d, QStringLiteral("desde-principal-") + tag);
                    }
                    hijo<QPushButton>(d, "JvXPBtnVolver")->click();
                },
                // Back from the composition: the amount again, and the operation ends.
                [&](QDialog* d) { d->reject(); },
            },
            this);
        // Back from the composition the operation ends without a record.
        QVERIFY(!RegistroPantallas::Abrir(QStringLiteral("ActCajaCobroEmpresaExecute"), accion));
        QCOMPARE(vistos.size(), 4);
        QCOMPARE(visto, titulo);
        for (const RegistroMensajes::Entrada& e : m_mensajes.entradas())
            QVERIFY2(e.icono != PresentadorMensajes::Icono::Error, qPrintable(e.texto));
        m_mensajes.limpiar();
    }
};

QTEST_MAIN(TstConformacionDesdePrincipal)
#include "tst_ConformacionDesdePrincipal.moc"
