// One step of a dispatch: the checks before confirming or handing the goods over, the moves of the
// sequence, the pictures stored in ArchivosServidor from the images folder, and the customer's
// mail through a stand-in sender.

#include "AbrirArchivo.h"
#include "ArchivosServidor.h"
#include "Expedicion.h"
#include "ExpedicionEstadoDatos.h"
#include "FirmaLogistica.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TstExpedicionEstado : public QObject {
    Q_OBJECT

    NvTestDb m_db { QStringLiteral("tst_expedicionestado"), false };
    FirmaLogistica m_f { m_db };
    int m_doc = 0;
    qint64 m_exp = 0;

    QVariant valor(const QString& sql) { return m_db.valor(sql); }
    QString pasos()
    {
        return valor(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Id_EstadoExp, ':', Estado) ORDER BY Id_ExpCompEstados) "
                                    "FROM ExpedicionComprobantesEstadosExp WHERE Id_ExpComp = %1")
                         .arg(m_exp))
            .toString();
    }
    TRPasoExp paso(int estado)
    {
        TRPasoExp p;
        LeerPasoExp(m_exp, estado, p);
        return p;
    }
    // Twelve small JPEG files in the folder, each of its own colour, so their bytes differ.
    QStringList jpegs(const QString& carpeta, int cantidad)
    {
        QStringList r;
        for (int i = 1; i <= cantidad; ++i) {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(QColor(i * 20, 0, 255 - i * 20));
            const QString f = QDir(carpeta).filePath(QStringLiteral("foto%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 2 ? "jpg" : "JPG"));
            img.save(f, "JPG");
            r << f;
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        NV_REQUIRE_DB(m_db);
        QVERIFY2(m_f.crear(), qPrintable(m_f.firma().error()));
        m_f.ejecutar("INSERT INTO ExpedicionEstados (Id_EstadoExp, EstadoExp, Secuencia, Activo, PermiteRetirarPorCliente, "
                     "EnviarMailAlConfirmar, Id_CuentaMailEnvio) VALUES (1, 'Preparación', 1, TRUE, FALSE, TRUE, 1), "
                     "(4, 'Control', 2, TRUE, TRUE, FALSE, 0), (20, 'Despachado', 3, TRUE, FALSE, FALSE, 0)");
        m_f.ejecutar("INSERT INTO CuentasMail (Id_CuentaMail, Id_Entidad, Id_Sucursal, CuentaMail, Organizacion, SMTP, "
                     "ConAutenticacion) VALUES (1, 1, 1, 'despacho@firma.test', 'Ferretería Sur', '127.0.0.1', FALSE)");
    }
    void cleanupTestCase() { m_f.firma().liberar(); }
    void init()
    {
        m_f.ejecutar("DELETE FROM ExpedicionComprobantes");
        m_f.ejecutar("DELETE FROM ExpedicionComprobantesEstadosExp");
        m_f.ejecutar("DELETE FROM ExpedicionComprobantesEstadosExp_Imagenes");
        m_f.ejecutar("DELETE FROM ArchivosServidor");
        m_doc = m_f.documento(12, m_f.cliente1, { { 1, 1, 1 } }, QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1, 999999)));
        m_exp = InsertarExpedicionComprobante(m_f.cabecera(m_doc));
        QVERIFY(m_exp > 0);
        m_f.mensajes().limpiar();
    }
    void cleanup() { m_f.firma().verificarSinMensajes(); }

    void validacion_data()
    {
        QTest::addColumn<QString>("pide");   // the state's tasks
        QTest::addColumn<QString>("hecho");  // the step's ticks
        QTest::addColumn<bool>("retira");    // "Retira en depósito" pressed
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("bultos sin confirmar") << "bultos" << "" << false << "Falta indicar la cantidad de bultos del envio.";
        QTest::newRow("bultos confirmados") << "bultos" << "bultos" << false << "";
        QTest::newRow("film") << "film" << "" << false << "Verfique la coloación del Film.";
        QTest::newRow("peso") << "peso" << "" << false << "Indique el Peso Total del Envio.";
        QTest::newRow("guia") << "guia" << "" << false << "Falta emitir la guia de transporte.";
        QTest::newRow("imagenes") << "imagenes" << "" << false << "Falta incorporar la/s Imagenes del envio.";
        QTest::newRow("retiro sin remito firmado") << "retiro" << "" << true
                                                   << "Falta incorporar la/s Imagenes del Remito Firmado por el Cliente";
        QTest::newRow("retiro: confirmar no pide el scan") << "retiro" << "" << false << "";
        QTest::newRow("scan del transportista") << "scan" << "" << true
                                                << "Falta incorporar la/s Imagenes del Remito  del transportista.";
        QTest::newRow("etiquetas") << "etiqueta" << "" << false << "Verifique la emision y colocación de etiquetas.";
        QTest::newRow("zunchos") << "zunchos" << "" << false << "Verifique la colocación de Zunchos en el envio.";
        QTest::newRow("empleado") << "empleado" << "" << false << "Estado sin Empleado asignado.";
        QTest::newRow("responsable") << "responsable" << "" << false << "Estado no confirmado por un Responsable.";
        QTest::newRow("orden: bultos antes que peso") << "peso,bultos" << "" << false
                                                      << "Falta indicar la cantidad de bultos del envio.";
        QTest::newRow("todo hecho") << "bultos,film,peso,guia,imagenes,scan,etiqueta,zunchos,empleado,responsable"
                                    << "bultos,film,peso,guia,imagenes,scan,etiqueta,zunchos,empleado,responsable" << true << "";
    }
    void validacion()
    {
        QFETCH(QString, pide);
        QFETCH(QString, hecho);
        QFETCH(bool, retira);
        QFETCH(QString, mensaje);
        const QStringList p = pide.split(u',');
        const QStringList h = hecho.split(u',');
        TREstadoExp e;
        e.UsaBultos = p.contains("bultos");
        e.ChkFilm = p.contains("film");
        e.ChkPeso = p.contains("peso");
        e.UsaGuiaTransporte = p.contains("guia");
        e.UsaImagenes = p.contains("imagenes");
        e.UsaScanDocumento = p.contains("scan");
        e.PermiteRetirarPorCliente = p.contains("retiro");
        e.UsaEtiqueta = p.contains("etiqueta");
        e.UsaZunchos = p.contains("zunchos");
        e.ChkEmpleado = p.contains("empleado");
        e.ChkResponsable = p.contains("responsable");
        TRPasoExp s;
        s.ChkBultos = h.contains("bultos");
        s.ChkFilm = h.contains("film");
        s.ChkPeso = h.contains("peso");
        s.ChkGuiaTransporte = h.contains("guia");
        s.ChkImagenes = h.contains("imagenes");
        s.ChkScanDocumentoExpreso = h.contains("scan");
        s.ChkEtiqueta = h.contains("etiqueta");
        s.ChkZunchos = h.contains("zunchos");
        s.ChkEmpleado = h.contains("empleado");
        s.ChkResponsable = h.contains("responsable");
        QCOMPARE(ValidarTareasEstado(e, s, retira ? TBotonExp::RetiraEnDeposito : TBotonExp::Confirmar), mensaje);
    }

    void retiroPorOtro_data()
    {
        QTest::addColumn<QChar>("clase");
        QTest::addColumn<bool>("mismo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("el mismo cliente") << QChar(u'C') << true << "";
        QTest::newRow("otro cliente") << QChar(u'C') << false << "Cliente Dos, no es el mismo cliente de la operación.";
        QTest::newRow("un transporte") << QChar(u'R') << false << "";
        QTest::newRow("un vendedor") << QChar(u'V') << false << "";
    }
    void retiroPorOtro()
    {
        QFETCH(QChar, clase);
        QFETCH(bool, mismo);
        QFETCH(QString, mensaje);
        QCOMPARE(RechazoRetiro(QStringLiteral("Cliente Dos"), clase, mismo ? m_f.cliente1 : m_f.cliente2, m_f.cliente1), mensaje);
    }

    void confirmarYRetirar()
    {
        TRPasoExp p = paso(1);
        p.Bultos = 3;
        p.ChkBultos = true;
        QVERIFY(GuardarPasoExp(p));
        QVERIFY(ConfirmarPasoExp(p));
        QCOMPARE(pasos(), QStringLiteral("1:9,4:5"));
        const TRPasoExp hecho = paso(1);
        QCOMPARE(hecho.Bultos, 3);
        QVERIFY(hecho.ChkBultos);
        QVERIFY(hecho.FechaHoraFin.isValid());
        TRPasoExp control = paso(4);
        QVERIFY(RetiraEnDepositoExp(control, m_f.transporte, QStringLiteral("Retiró el chofer")));
        QCOMPARE(pasos(), QStringLiteral("1:9,4:9,20:5"));
        const TRPasoExp retirado = paso(4);
        QCOMPARE(retirado.IdEmpRetira, qint64(m_f.transporte));
        QCOMPARE(retirado.Comentario, QStringLiteral("Retiró el chofer"));
        QVERIFY(!retirado.FechaHoraFin.isValid());
    }

    void doceImagenes()
    {
        QTemporaryDir carpeta;
        const QStringList archivos = jpegs(carpeta.path(), 12);
        QList<QByteArray> bytes;
        for (const QString& a : archivos) {
            QFile f(a);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes << f.readAll();
        }
        const TRPasoExp p = paso(1);
        QStringList faltantes;
        QVERIFY(CargarImagenesPaso(p, false, archivos, faltantes));
        QVERIFY(faltantes.isEmpty());
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(CantImagenesPaso(p.IdExpCompEstados, false), 12);
        QCOMPARE(CantImagenesPaso(p.IdExpCompEstados, true), 0);
        for (int n = 1; n <= 12; ++n) {
            const QString servidor = valor(QStringLiteral("SELECT FileNameServer FROM ExpedicionComprobantesEstadosExp_Imagenes "
                                                          "WHERE Id_ExpCompEstados = %1 AND FileName = 'Img%2.jpg'")
                                               .arg(p.IdExpCompEstados)
                                               .arg(n))
                                        .toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^_DBsFiles/1ExpComImg%1@\\d{1,4}_Img%2\\.jpg$")
                                            .arg(m_exp, 5, 10, QLatin1Char('0'))
                                            .arg(n))
                         .match(servidor)
                         .hasMatch(),
                qPrintable(servidor));
            QByteArray guardado;
            bool existe = false;
            QVERIFY(LeerArchivoServidor(servidor, guardado, existe, QStringLiteral("tst")));
            QVERIFY(existe);
            QCOMPARE(guardado, bytes[n - 1]);
        }
        // Looking at one writes only that picture into the private folder.
        const qint64 id = valor(QStringLiteral("SELECT Id_ExpCompEstImg FROM ExpedicionComprobantesEstadosExp_Imagenes "
                                               "WHERE FileName = 'Img5.jpg'"))
                              .toLongLong();
        const QString local = BajarImagenPaso(id);
        QCOMPARE(QFileInfo(local).absolutePath(), QFileInfo(CarpetaTemporalPrivada()).absoluteFilePath());
        QFile f(local);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes[4]);
        // Removing marks the row; its bytes stay.
        QVERIFY(EliminarImagenPaso(id));
        QCOMPARE(CantImagenesPaso(p.IdExpCompEstados, false), 11);
        QCOMPARE(valor("SELECT COUNT(*) FROM ArchivosServidor").toInt(), 12);
    }

    void archivoQueYaNoEsta()
    {
        QTemporaryDir carpeta;
        QStringList archivos = jpegs(carpeta.path(), 3);
        QFile::remove(archivos[1]);
        QStringList faltantes;
        const TRPasoExp p = paso(1);
        QVERIFY(CargarImagenesPaso(p, true, archivos, faltantes));
        QCOMPARE(faltantes, QStringList { archivos[1] });
        QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(FileName ORDER BY FileName) FROM "
                                      "ExpedicionComprobantesEstadosExp_Imagenes WHERE EsDocumento"))
                     .toString(),
            QStringLiteral("Img1.jpg,Img3.jpg"));
    }

    // A write that fails keeps the local files, and stores no byte and no row.
    void fallaConservaArchivos()
    {
        QTemporaryDir carpeta;
        const QStringList archivos = jpegs(carpeta.path(), 4);
        m_f.ejecutar("CREATE TRIGGER tst_falla BEFORE INSERT ON ExpedicionComprobantesEstadosExp_Imagenes FOR EACH ROW "
                     "IF NEW.FileName = 'Img3.jpg' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF");
        QStringList faltantes;
        const bool ok = CargarImagenesPaso(paso(1), false, archivos, faltantes);
        m_f.ejecutar("DROP TRIGGER tst_falla");
        QVERIFY(!ok);
        m_f.mensajes().limpiar();
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files).size(), 4);
        QCOMPARE(valor("SELECT COUNT(*) FROM ArchivosServidor").toInt(), 0);
        QCOMPARE(valor("SELECT COUNT(*) FROM ExpedicionComprobantesEstadosExp_Imagenes").toInt(), 0);
    }

    void mailAlConfirmar()
    {
        QList<TRCuentaMail> enviados;
        bool adjuntosPresentes = true;
        GanchosExpedicion::enviarMail = [&](const TRCuentaMail& m) -> bool {
            enviados << m;
            for (const QString& a : m.Adjuntos)
                adjuntosPresentes = adjuntosPresentes && QFile::exists(a);
            return true;
        };
        QTemporaryDir carpeta;
        QStringList faltantes;
        const TRPasoExp p = paso(1);
        QVERIFY(CargarImagenesPaso(p, true, jpegs(carpeta.path(), 1), faltantes));
        TREstadoExp e;
        QVERIFY(LeerEstadoExp(1, e));
        m_f.mensajes().responder(mrYes);
        EnviarMailDespacho(e, p, m_doc);
        QCOMPARE(m_f.mensajes().textos(), (QStringList { QStringLiteral("Desea enviar EMail a Cliente Uno?"),
                                              QStringLiteral("Se ha enviado EMail a uno@cliente.test") }));
        m_f.mensajes().limpiar();
        QCOMPARE(enviados.size(), 1);
        const TRCuentaMail& m = enviados.first();
        QCOMPARE(m.AsuntoDef, QStringLiteral("Pedido despachado"));
        QCOMPARE(m.Destinatario, QStringLiteral("uno@cliente.test"));
        QCOMPARE(m.CuentaMail, QStringLiteral("despacho@firma.test"));
        QCOMPARE(m.MensajeDef, (QStringList { QStringLiteral("Señor/es : Cliente Uno"), QString(),
                                   QStringLiteral("Le informamos que en el dia de la fecha su Pedido ha sido despachado"),
                                   QStringLiteral("La copia del Remito se encuentra adjunto en este mensaje.") }));
        QCOMPARE(m.Adjuntos.size(), 1);
        QVERIFY(adjuntosPresentes);
        QVERIFY(!QFile::exists(m.Adjuntos.first()));

        // Without the customer's address nothing is asked or sent.
        const int otro = m_f.documento(12, m_f.cliente2, {}, QStringLiteral("99001"));
        EnviarMailDespacho(e, p, otro);
        QCOMPARE(m_f.mensajes().textos(), QStringList { QStringLiteral("No ha establecido EMail para Cliente Dos") });
        m_f.mensajes().limpiar();
        QCOMPARE(enviados.size(), 1);
        GanchosExpedicion::enviarMail = nullptr;
    }
};

QTEST_MAIN(TstExpedicionEstado)
#include "tst_ExpedicionEstado.moc"
