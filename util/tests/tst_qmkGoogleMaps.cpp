/*
 * Tests the map dialog together with the address lookup behind it. Two global hooks, the
 * configuration and the geocoder factory, are set before a dialog opens, and cleanup clears them
 * after each test. The helper Abrir then opens the real dialog, waits for its marks, copies what
 * it shows into a Vista and closes it, so the checks run on plain values once the window is gone.
 * One test leaves the dialog out and runs the HTTP client against a small Python server, which
 * makes python3 a requirement.
 */
#include "AbrirArchivo.h"
#include "NvPruebaDialogos.h"
#include "qmkGoogleMapsDatos.h"
#include "qmkMensajes.h"
#include "ui/qmkGoogleMaps.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Answers from a table, and notes what it was asked.
class GeocodificadorFalso : public TGeocodificador {
public:
    // The list is borrowed and must outlive this object. The factory gives the object away, so the
    // notes have to be kept somewhere the test can still read them.
    GeocodificadorFalso(QHash<QString, TRGeocodificacion> respuestas, QStringList* consultas)
        : m_respuestas(std::move(respuestas))
        , m_consultas(consultas)
    {
    }
    // The address is noted before the lookup, so unanswered questions show up in the list as well.
    TRGeocodificacion geocodificar(const QString& direccion) override
    {
        *m_consultas << direccion;
        // An address missing from the table counts as "no results", not as an error.
        TRGeocodificacion r;
        r.estado = TEstadoGeocodificacion::SinResultados;
        return m_respuestas.value(direccion, r);
    }

private:
    QHash<QString, TRGeocodificacion> m_respuestas;
    QStringList* m_consultas;
};

// The count is independent of the position, so a row can imitate several hits while giving one
// place.
TRGeocodificacion Encontrado(int cantidad, double lat, double lon)
{
    TRGeocodificacion r;
    r.estado = TEstadoGeocodificacion::Ok;
    r.cantidad = cantidad;
    r.latitud = lat;
    r.longitud = lon;
    return r;
}

// Runs the script in the page and waits for its answer.
QVariant EnPagina(QWebEngineView* v, const QString& script)
{
    // runJavaScript answers later, through the event loop; qWaitFor keeps that loop running. After
    // 10 seconds there is just a warning and a null QVariant, which the caller's own checks then
    // meet.
    QVariant r;
    bool listo = false;
    v->page()->runJavaScript(script, [&](const QVariant& x) {
        r = x;
        listo = true;
    });
    if (!QTest::qWaitFor([&] { return listo; }, 10000))
        qWarning("the page did not answer");
    return r;
}

// What the open map shows once every address has been looked up.
struct Vista {
    QString memo;
    bool memoVisible = false;
    QString panel0;
    // One map per placed mark, with the keys titulo, lat, lon and animada.
    QVariantList marcas;
    // These two tell whether the check box is enabled, not whether it is ticked.
    bool trafico = false;
    bool clima = false;
};

// Opens the map, waits until its marks are placed (and, when asked, for the tiles' warning), reads
// it, and closes it with Esc.
Vista Abrir(const TRGoogleMapsMark& inicial, const TARGoogleMapsMarks& marcas, const std::function<void(QDialog*, QWebEngineView*)>& ademas = {})
{
    Vista r;
    // The handler has to be registered before the dialog opens, because it fills r and presses Esc
    // while the dialog is up.
    alAbrirse([&](QDialog* d) {
        auto* web = d->findChild<QWebEngineView*>(QStringLiteral("WebBrowser"));
        // The dialog sets this property when it has finished placing marks. Reading earlier could
        // catch a half-filled map.
        if (!QTest::qWaitFor([d] { return d->property("ubicacionTerminada").toBool(); }, 20000))
            qWarning("the marks were never placed");
        // The marks are read before the caller's extra step, the messages and the panel after it.
        // A caller that waits for a late warning therefore finds it in the result.
        r.marcas = EnPagina(web, QStringLiteral("nvEstado()")).toList();
        if (ademas)
            ademas(d, web);
        auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("MemoMensajes"));
        r.memo = memo->toPlainText();
        r.memoVisible = memo->isVisible();
        r.panel0 = d->findChild<QLabel*>(QStringLiteral("PnlEstado0"))->text();
        r.trafico = d->findChild<QCheckBox*>(QStringLiteral("ChkTrafico"))->isEnabled();
        r.clima = d->findChild<QCheckBox*>(QStringLiteral("ChkClima"))->isEnabled();
        // Esc comes last, since the widgets read above belong to the open dialog.
        pulsar(d, Qt::Key_Escape);
    });
    AbrirQmkGoogleMaps(QStringLiteral("Prueba"), inicial, marcas);
    return r;
}

// A tile template that needs no network: one light green picture for every tile.
QString MosaicoLocal()
{
    QImage mosaico(256, 256, QImage::Format_RGB32);
    mosaico.fill(QColor(200, 230, 200));
    QByteArray png;
    QBuffer b(&png);
    // The picture travels inside the URL as base64. The template has no {z}, {x} or {y}, so
    // whichever tile is wanted, the address is the same.
    b.open(QIODevice::WriteOnly);
    mosaico.save(&b, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Fields not named here keep their defaults; tests set the others afterwards.
TRGoogleMapsMark Marca(const QString& titulo, const QString& direccion, const QString& pais = QStringLiteral("Argentina"))
{
    TRGoogleMapsMark m;
    m.Titulo = titulo;
    m.Direccion = direccion;
    m.Pais = pais;
    return m;
}

} // namespace

class TstQmkGoogleMaps : public QObject {
    Q_OBJECT

    QStringList m_consultas;

    // The answers are copied into the factory, which can then build more than one geocoder. The
    // configuration it receives is ignored.
    void conGeocodificador(QHash<QString, TRGeocodificacion> respuestas)
    {
        m_consultas.clear();
        FijarFabricaGeocodificador([this, respuestas](const TRConfigMapas&) {
            return std::make_unique<GeocodificadorFalso>(respuestas, &m_consultas);
        });
    }

private slots:
    // Qt Test calls this after each test function, failed ones too. The hooks are global, so a
    // fake left in place would answer in the next test.
    void cleanup()
    {
        FijarFabricaGeocodificador(nullptr);
        GanchosMapas::configuracion = nullptr;
    }

    void consultaYVentana()
    {
        TRGoogleMapsMark m = Marca(QStringLiteral("Kiosco <b>\"El Sol\"</b>"), QStringLiteral("Mitre 50"), QString());
        // With no country given, Argentina is used; empty fields leave no extra spaces.
        QCOMPARE(ConsultaDireccionMarca(m), QStringLiteral("Mitre 50 Argentina"));
        m.Localidad = QStringLiteral("Quilmes");
        m.Provincia = QStringLiteral("Buenos Aires");
        m.Pais = QStringLiteral("Uruguay");
        // The order is street, town, province, country.
        QCOMPARE(ConsultaDireccionMarca(m), QStringLiteral("Mitre 50 Quilmes Buenos Aires Uruguay"));

        m.Telefono = QStringLiteral("4222-1111");
        m.Vendedor = QStringLiteral("Ana & Co");
        m.MarkURL = QStringLiteral("www.sol.com.ar\" onclick=\"x");
        QCOMPARE(VentanaInformacionMarca(m, QString()),
            QStringLiteral("<strong>Kiosco &lt;b&gt;&quot;El Sol&quot;&lt;/b&gt;</strong><br>"
                           "Mitre 50 - Quilmes - Buenos Aires - Uruguay<br>"
                           "Tel.: 4222-1111<br>Vendedor : Ana &amp; Co<br>"
                           "<b><a href=\"http://www.sol.com.ar&quot; onclick=&quot;x\" target=\"_blank\">"
                           "http://www.sol.com.ar&quot; onclick=&quot;x</a></b><br/>"));
        // The picture comes in front of the title, and only when one is passed.
        QVERIFY(VentanaInformacionMarca(m, QStringLiteral("data:image/png;base64,AA"))
                    .startsWith(QStringLiteral(" <img src=\"data:image/png;base64,AA\" width=60 height=54/><br/><strong>")));
    }

    void respuestaDelServicio_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        // Coordinates may come as texts or as numbers. The count covers both places, but the
        // position is that of the first.
        QTest::newRow("dos lugares, textos") << QByteArray(R"([{"lat":"-34.5","lon":"-58.25"},{"lat":"1","lon":"2"}])")
                                            << int(TEstadoGeocodificacion::Ok) << 2 << -34.5 << -58.25;
        QTest::newRow("numeros") << QByteArray(R"([{"lat":-31.4,"lon":-64.2}])") << int(TEstadoGeocodificacion::Ok) << 1
                                 << -31.4 << -64.2;
        // An empty list is a valid answer meaning "not found", unlike the rows below, which are
        // errors.
        QTest::newRow("ninguno") << QByteArray("[]") << int(TEstadoGeocodificacion::SinResultados) << 0 << 0.0 << 0.0;
        QTest::newRow("no es JSON") << QByteArray("<html>") << int(TEstadoGeocodificacion::Error) << 0 << 0.0 << 0.0;
        QTest::newRow("sin posicion") << QByteArray(R"([{"nombre":"x"}])") << int(TEstadoGeocodificacion::Error) << 0
                                      << 0.0 << 0.0;
        // A latitude must lie between -90 and 90, so 95 makes the whole answer an error.
        QTest::newRow("fuera de rango") << QByteArray(R"([{"lat":"95","lon":"0"}])") << int(TEstadoGeocodificacion::Error)
                                        << 0 << 0.0 << 0.0;
    }

    void respuestaDelServicio()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(int, estado);
        QFETCH(int, cantidad);
        // Called without a client object, so the parsing is tested with no network.
        const TRGeocodificacion r = TGeocodificadorHTTP::interpretar(respuesta);
        QCOMPARE(int(r.estado), estado);
        QCOMPARE(r.cantidad, cantidad);
        // The position is compared only on success; an error has to bring a text that can be
        // shown.
        if (r.estado == TEstadoGeocodificacion::Ok) {
            QTEST(r.latitud, "lat");
            QTEST(r.longitud, "lon");
        } else if (r.estado == TEstadoGeocodificacion::Error) {
            QVERIFY(!r.error.isEmpty());
        }
    }

    // Our client against a local service: the address encoded into the template, the program named
    // in the User-Agent, and never two queries within the same second.
    void clienteContraServicioLocal()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("servicio.py"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Port 0 lets the system pick a free port, which the script prints first. For each query
        // it writes the time and the decoded address to stderr; log_message is silenced so that
        // nothing else gets in between. A User-Agent without the expected start is answered with
        // 403.
        f.write(R"(import http.server, json, sys, time, urllib.parse
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        q = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query).get('q', [''])[0]
        cuerpo = json.dumps([{"lat": "-34.6", "lon": "-58.4"}]).encode()
        ok = self.headers.get('User-Agent', '').startswith('Norvaxa/')
        self.send_response(200 if ok else 403)
        self.send_header('Content-Type', 'application/json')
        self.end_headers()
        self.wfile.write(cuerpo if ok else b'')
        sys.stderr.write('%.3f %s\n' % (time.monotonic(), q)); sys.stderr.flush()
    def log_message(self, *a): pass
s = http.server.HTTPServer(('127.0.0.1', 0), H)
print(s.server_address[1], flush=True)
s.serve_forever()
)");
        // Closing writes the buffered script to disk before Python reads it.
        f.close();
        QProcess servicio;
        servicio.start(QStandardPaths::findExecutable(QStringLiteral("python3")), { script });
        // The port is printed once the socket is already listening, so waiting for that line is
        // enough to connect.
        QVERIFY(servicio.waitForReadyRead(20000));
        const int puerto = servicio.readLine().trimmed().toInt();
        QVERIFY(puerto > 0);
        const QString plantilla = QStringLiteral("http://127.0.0.1:%1/buscar?format=json&q={consulta}").arg(puerto);

        TGeocodificadorHTTP cliente(plantilla, QStringLiteral("Norvaxa/1.0"));
        // Unencoded, the & would end the parameter q and the # would start a fragment, and the
        // service would see a shortened address.
        const TRGeocodificacion a = cliente.geocodificar(QStringLiteral("Güemes 1&2 #3 Argentina"));
        QCOMPARE(int(a.estado), int(TEstadoGeocodificacion::Ok));
        const TRGeocodificacion b = cliente.geocodificar(QStringLiteral("Mitre 50 Argentina"));
        QCOMPARE(int(b.estado), int(TEstadoGeocodificacion::Ok));
        QCOMPARE(a.latitud, -34.6);
        // What the service saw, with its own clock: the address decoded as sent, and the second
        // query a second or more after the first.
        QByteArray visto;
        // The macro repeats the expression while it waits, so += gathers the output piece by piece
        // until two full lines are there.
        QTRY_VERIFY((visto += servicio.readAllStandardError()).count('\n') >= 2);
        const QList<QByteArray> lineas = visto.trimmed().split('\n');
        // Cut at the first space only, because the address contains spaces itself.
        QCOMPARE(QString::fromUtf8(lineas[0].mid(lineas[0].indexOf(' ') + 1)), QStringLiteral("Güemes 1&2 #3 Argentina"));
        const double t0 = lineas[0].left(lineas[0].indexOf(' ')).toDouble();
        const double t1 = lineas[1].left(lineas[1].indexOf(' ')).toDouble();
        // The service notes when queries arrive, not when they are sent; the 10 ms of slack absorb
        // that difference.
        QVERIFY2(t1 - t0 >= 0.99, qPrintable(QString::number(t1 - t0)));

        // Without a program name the service refuses, and its status code must reach the error
        // text.
        TGeocodificadorHTTP anonimo(plantilla, QString());
        const TRGeocodificacion c = anonimo.geocodificar(QStringLiteral("Mitre 50"));
        QCOMPARE(int(c.estado), int(TEstadoGeocodificacion::Error));
        QVERIFY(c.error.contains(QLatin1String("403")));
        // The script serves forever and has to be ended from here.
        servicio.kill();
        servicio.waitForFinished();
    }

    void marcasEnElMapa()
    {
        // Every tile of the map is one picture the template carries itself.
        GanchosMapas::configuracion = [] {
            TRConfigMapas c;
            c.mosaicos = MosaicoLocal();
            // The .invalid domain is reserved and never resolves; the addresses are answered by
            // the fake set further down.
            c.geocodificador = QStringLiteral("https://geo.invalid/?q={consulta}");
            return c;
        };
        TRGoogleMapsMark inicial = Marca(QStringLiteral("Casa Central"), QStringLiteral("Rivadavia 1000"), QString());
        inicial.Localidad = QStringLiteral("Caballito");
        inicial.Provincia = QStringLiteral("Capital Federal");
        inicial.MarkAnimado = true;
        TARGoogleMapsMarks marcas;
        marcas << Marca(QStringLiteral("Doble"), QStringLiteral("San Martín 1"));
        // With no address there is nothing to ask: this mark causes neither a query nor a message.
        marcas << Marca(QStringLiteral("Sin domicilio"), QString());
        marcas << Marca(QStringLiteral("Perdido"), QStringLiteral("Falsa 123"));
        TRGoogleMapsMark cliente = Marca(QStringLiteral("Cliente <script>window.nvMal=1</script> & Cía"), QStringLiteral("Mitre 50"));
        cliente.Telefono = QStringLiteral("<b>4222</b>");
        marcas << cliente;

        // Two hits are treated differently by role: the initial mark is placed at the position
        // given, a later one is left off the map, and both are reported. "Falsa 123" is missing
        // here and so is not found.
        conGeocodificador({
            { QStringLiteral("Rivadavia 1000 Caballito Capital Federal Argentina"), Encontrado(2, -34.61, -58.43) },
            { QStringLiteral("San Martín 1 Argentina"), Encontrado(2, -31.0, -60.0) },
            { QStringLiteral("Mitre 50 Argentina"), Encontrado(1, -34.72, -58.25) },
        });
        QString ventana;
        QVariant inyectado;
        const Vista v = Abrir(inicial, marcas, [&](QDialog*, QWebEngineView* web) {
            // Index 1 is the client, the second mark that was really placed.
            EnPagina(web, QStringLiteral("nv.marcas[1].marca.openPopup()"));
            // textContent gives the text as the user reads it, so escaped markup shows up as
            // literal characters.
            ventana = EnPagina(web, QStringLiteral("document.querySelector('.leaflet-popup-content').textContent")).toString();
            // True only if the script in the title did not run and no script element was created
            // from it.
            inyectado = EnPagina(web, QStringLiteral("(window.nvMal===undefined)&&document.querySelectorAll('.leaflet-popup-content script').length===0"));
        });

        // The order matters as well: the initial mark first, then the others as listed.
        QCOMPARE(m_consultas, QStringList({ "Rivadavia 1000 Caballito Capital Federal Argentina", "San Martín 1 Argentina",
                                  "Falsa 123 Argentina", "Mitre 50 Argentina" }));
        QCOMPARE(v.memo, QStringLiteral("• Se han encontrado mas de un domicilio : Rivadavia 1000 Caballito Capital Federal Argentina\n"
                                        "• Se han encontrado mas de un domicilio San Martín 1 Argentina\n"
                                        "• No se a encontrado el domicilio Falsa 123 Argentina"));
        QVERIFY(v.memoVisible);
        // Five marks went in; the doubtful, the empty and the unknown address leave Casa Central
        // and the client.
        QCOMPARE(v.marcas.size(), 2);
        const QVariantMap a = v.marcas[0].toMap();
        QCOMPARE(a.value("titulo").toString(), QStringLiteral("Casa Central"));
        QCOMPARE(a.value("lat").toDouble(), -34.61);
        QCOMPARE(a.value("lon").toDouble(), -58.43);
        QVERIFY(a.value("animada").toBool());
        const QVariantMap b = v.marcas[1].toMap();
        // The title stays unescaped in the mark's own data; escaping belongs to the popup's HTML.
        QCOMPARE(b.value("titulo").toString(), cliente.Titulo);
        QCOMPARE(b.value("lat").toDouble(), -34.72);
        QVERIFY(!b.value("animada").toBool());
        QVERIFY(ventana.startsWith(QStringLiteral("Cliente <script>window.nvMal=1</script> & Cía")));
        QVERIFY(ventana.contains(QStringLiteral("Tel.: <b>4222</b>")));
        QVERIFY(inyectado.toBool());
        QCOMPARE(v.panel0, QStringLiteral("Conectado a GoogleMaps"));
    }

    void sinServiciosNiRed()
    {
        // Nothing configured: the form opens and tells what is missing.
        const Vista nada = Abrir(Marca(QStringLiteral("X"), QStringLiteral("Mitre 50")), {});
        QVERIFY(nada.marcas.isEmpty());
        QVERIFY(nada.memo.contains(QStringLiteral("• No hay un proveedor de mapas configurado")));
        QVERIFY(nada.memo.contains(QStringLiteral("• No hay un servicio de búsqueda de direcciones configurado")));
        QVERIFY(!nada.trafico && !nada.clima);

        // Tiles from a provider that cannot be reached; traffic configured, weather not.
        GanchosMapas::configuracion = [] {
            TRConfigMapas c;
            // Nothing is expected to listen on this local port, so tile requests fail without
            // leaving the machine.
            c.mosaicos = QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");
            c.trafico = QStringLiteral("http://127.0.0.1:9/t/{z}/{x}/{y}.png");
            c.geocodificador = QStringLiteral("https://geo.invalid/?q={consulta}");
            return c;
        };
        conGeocodificador({});
        // The tile warning can arrive after the marks are done, so the extra step waits up to 15
        // seconds for the panel to change.
        const Vista sinRed = Abrir(Marca(QStringLiteral("X"), QString()), {}, [&](QDialog* d, QWebEngineView*) {
            QTest::qWaitFor([d] { return d->findChild<QLabel*>(QStringLiteral("PnlEstado0"))->text().startsWith(QStringLiteral("Sin conexión")); }, 15000);
        });
        // The mark has no address, so the geocoder was not asked.
        QVERIFY(m_consultas.isEmpty());
        QCOMPARE(sinRed.panel0, QStringLiteral("Sin conexión con el proveedor de mapas"));
        QVERIFY(sinRed.memo.contains(QStringLiteral("No se pudo obtener el mapa del proveedor")));
        // Each check box follows its own template: traffic has one, weather does not.
        QVERIFY(sinRed.trafico && !sinRed.clima);
    }

    // On closing only pictures of the session's private folder are deleted.
    void archivosTemporales()
    {
        const QString privado = EscribirArchivoTemporalPrivado(QStringLiteral("IconTMP_1.bmp"), QByteArray("x"));
        QVERIFY(!privado.isEmpty());
        // A folder of the test's own, standing for a place the dialog does not own; it removes
        // itself at the end.
        QTemporaryDir ajena;
        const QString fuera = ajena.filePath(QStringLiteral("logo.bmp"));
        QFile f(fuera);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("y");
        f.close();

        TRGoogleMapsMark inicial = Marca(QStringLiteral("X"), QString());
        // The two paths use different fields and different marks, the icon of the initial one and
        // the image of a later one.
        inicial.MarkIconPath = privado;
        TRGoogleMapsMark otra = Marca(QStringLiteral("Y"), QString());
        otra.MarkImagePath = fuera;
        // Abrir returns after the dialog has closed, so the deletion can be checked straight away.
        Abrir(inicial, { otra });
        QVERIFY(!QFile::exists(privado));
        QVERIFY(QFile::exists(fuera));
    }
};

// The dialog and the web view are widgets, so this main has to create a full QApplication.
QTEST_MAIN(TstQmkGoogleMaps)
#include "tst_qmkGoogleMaps.moc"
