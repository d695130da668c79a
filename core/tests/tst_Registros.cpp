/*
 * Checks the plain records and fixed arrays of the data layer: that they start empty, are fully
 * cleared, tell whether they hold data, refuse entries beyond their size and cut long texts. It
 * also checks the letter of a voucher type and the active user. The slots ending in _data put
 * callables into table rows; Qt Test then runs the slot of the same name once per row, which
 * fetches the callable and runs it. Helper cases answer with an error text, empty when everything
 * held, so that failures inside templates reach the test macros.
 */
#include "Registros.h"

#include <QTest>
#include <functional>
#include <memory>

using Caso = std::function<QString()>;
using AjusteComprobante = std::function<void(TRComprobante&)>;
using AjusteDetalle = std::function<void(TRCompDetalle&)>;
// The data tables keep their cells as meta types, so the callables have to be declared as such
// before a column or QFETCH can use them.
Q_DECLARE_METATYPE(Caso)
Q_DECLARE_METATYPE(AjusteComprobante)
Q_DECLARE_METATYPE(AjusteDetalle)

namespace {

// A record filled by `llenar` must differ from the cleared one and be equal to it after `limpia`.
template <class T> Caso CasoLimpia(std::function<void(T&)> llenar, void (*limpia)(T&))
{
    // Everything is captured by copy: the row is run after limpia_data has returned, when its
    // locals are gone.
    return [=] {
        T r;
        llenar(r);
        // Guards the test itself. A filler that changes nothing would make any clearing routine
        // look right.
        if (r == T {})
            return QStringLiteral("el registro de prueba ya estaba vacío");
        limpia(r);
        return r == T {} ? QString() : QStringLiteral("quedaron datos después de limpiar");
    };
}

// The same for an array, with data in its first and last slots.
template <class T, std::size_t N>
Caso CasoLimpiaArreglo(std::function<void(T&)> llenar, void (*limpia)(std::array<T, N>&))
{
    return [=] {
        // The arrays are made on the heap because up to 255 records with many fields would weigh
        // on the stack. make_unique also starts each slot as an empty record.
        auto a = std::make_unique<std::array<T, N>>();
        llenar(a->front());
        llenar(a->back());
        limpia(*a);
        // Looks at each slot, so a clearing loop that stops one short is caught by the data placed
        // in the last one.
        for (const T& r : *a) {
            if (!(r == T {}))
                return QStringLiteral("quedó un elemento con datos");
        }
        return QString();
    };
}

// Fills the array with distinct records, then checks that one more is refused without touching
// it, that a freed slot is taken first, and that a slot holding anything is never overwritten.
template <class T, std::size_t N> QString CompruebaLimite(std::function<void(T&, int)> marcar)
{
    // N must be at least 4, as slot 3 is freed further down; the smallest array tried here has 10.
    auto a = std::make_unique<std::array<T, N>>();
    for (int i = 0; i < int(N); ++i) {
        T r;
        // Marks start at 1, not 0: a record marked 0 would equal an empty one, and its slot would
        // still count as free. With N = 10 the marks run from 1 to 10, and the refused record gets
        // 11.
        marcar(r, i + 1);
        int posicion = -1;
        // Records must land in order, so the slot reported has to be the loop's own index, and a
        // right answer with a wrong position also fails.
        if (!AgregaRegistro(*a, r, &posicion) || posicion != i)
            return QStringLiteral("no guardó el elemento %1").arg(i);
    }
    // A copy taken while full, to show afterwards that the refusal moved or replaced nothing.
    const auto lleno = std::make_unique<std::array<T, N>>(*a);
    T otro;
    marcar(otro, int(N) + 1);
    // Called without a position, which is optional.
    if (AgregaRegistro(*a, otro))
        return QStringLiteral("aceptó un elemento de más");
    if (!(*a == *lleno))
        return QStringLiteral("cambió el arreglo lleno");

    (*a)[3] = T {};
    // Slot 3 is now the one free place in a full array, so the record refused above has to be
    // accepted and has to go exactly there.
    int posicion = -1;
    if (!AgregaRegistro(*a, otro, &posicion) || posicion != 3 || !((*a)[3] == otro))
        return QStringLiteral("no usó el lugar libre");
    return QString();
}

// The field filled with `cuantos` characters and cut as its record is.
template <class R> Caso CasoCorte(QString R::*campo, int cuantos)
{
    // The pointer to member lets one helper serve a text field of whichever record is given, and
    // CortaTextos is chosen by the record's type. For example, 300 characters in CodPostal come
    // back as 8.
    return [=] {
        R r;
        r.*campo = QString(cuantos, QLatin1Char('x'));
        CortaTextos(r);
        return r.*campo;
    };
}

} // namespace

// Apart from usuarioActivoYConjuntos, which sets the global active user and clears it again, the
// slots work on records of their own, so their order does not matter.
class TstRegistros : public QObject {
    Q_OBJECT

private slots:
    void registroVacio()
    {
        // What every filling routine relies on: a field it does not set reads as nothing.
        const TRComprobante c;
        QCOMPARE(c.Estado, quint8(0));
        QVERIFY(c.Fecha.isNull() && c.Vence.isNull() && c.CAIEVto.isNull() && c.Hora.isNull());
        QVERIFY(c.Divisa.isNull() && c.NroComprobante.isEmpty());
        QVERIFY(c.Total == 0 && c.CotizacionDivisa == 0 && !c.AfectoStock && !c.EsFE);
        // An empty record must also count as having no data, because the list checks rely on that
        // for unused slots.
        QVERIFY(!TieneDatosRComprobante(c));

        const TREmpresa e;
        QVERIFY(e.Estado == 0 && e.Clase.isNull() && e.Divisa.isNull() && !e.CuentaCC);
        QVERIFY(e.FechaCreacion.isNull() && e.Codigo.isEmpty() && e.Lista == 0);

        const TRCheque ch;
        QVERIFY(ch.Estado == 0 && ch.Divisa.isNull() && !ch.EnCartera && ch.FechaRecibido.isNull());
        const TRCCEmpre cc;
        QVERIFY(cc.Estado == 0 && cc.Divisa.isNull() && cc.Importe == 0 && !cc.Conciliado);
        const TRCompDetalle d;
        QVERIFY(d.Estado == 0 && d.Hora.isNull() && d.DivisaArticulo.isNull() && d.NroDeRenglon == 0);
        QVERIFY(!TieneDatosRCompDetalle(d));
    }

    // The fillers mix kinds of field, such as numbers, texts, dates and flags, so that a clearing
    // routine that forgets one kind leaves a difference. When a record gains a field, setting it
    // here extends the check to it.
    void limpia_data()
    {
        QTest::addColumn<Caso>("caso");
        // The record type is written out because a lambda does not let the compiler deduce the
        // std::function parameter.
        QTest::newRow("LimpiaRComprobante") << CasoLimpia<TRComprobante>(
            [](TRComprobante& r) {
                r.IdComprobante = 5;
                r.NroComprobante = "00000012";
                r.Fecha = QDate(2024, 5, 1);
                r.Hora = QTime(10, 30);
                r.Divisa = 'D';
                r.Total = 121;
                r.Estado = 20;
                r.EsFiscal = true;
            },
            LimpiaRComprobante);
        QTest::newRow("LimpiaRCompDetalle") << CasoLimpia<TRCompDetalle>(
            [](TRCompDetalle& r) {
                r.DescripcionArticulo = "Tornillo";
                r.Cantidad = 3;
                r.FechaVence = QDate(2025, 1, 1);
                r.IdDeposito = 2;
            },
            LimpiaRCompDetalle);
        QTest::newRow("LimpiaRUsuario") << CasoLimpia<TRUsuario>(
            [](TRUsuario& r) {
                r.IdUsuario = 7;
                r.Usuario = "ana";
                r.PassW = "x";
                r.FiltraSisXVendedor = true;
            },
            LimpiaRUsuario);
        QTest::newRow("LimpiaREmpresa") << CasoLimpia<TREmpresa>(
            [](TREmpresa& r) {
                r.Codigo = "C1";
                r.Clase = 'C';
                r.CuentaCC = true;
                r.SaldoCtaCteTMP = -5;
                r.FechaUltimaOper = QDate(2024, 1, 2);
            },
            LimpiaREmpresa);
        QTest::newRow("LimpiaRLugarEntrega") << CasoLimpia<TRLugarEntrega>(
            [](TRLugarEntrega& r) {
                r.Observaciones = "Portón verde";
                r.Latitud = -34.6;
                r.Estado = 20;
            },
            LimpiaRLugarEntrega);
        QTest::newRow("LimpiaRCheque") << CasoLimpia<TRCheque>(
            [](TRCheque& r) {
                r.NroCheque = "123";
                r.Importe = 1000;
                r.EnCartera = true;
                r.FechaDeposito = QDate(2024, 3, 3);
            },
            LimpiaRCheque);
        QTest::newRow("LimpiaRCCEmpre") << CasoLimpia<TRCCEmpre>(
            [](TRCCEmpre& r) {
                r.Concepto = "Saldo inicial";
                r.Importe = -50;
                r.Conciliado = true;
            },
            LimpiaRCCEmpre);
        // Only the record type is given; the array size is deduced from the clearing function's
        // own parameter.
        QTest::newRow("LimpiaAComprobantes") << CasoLimpiaArreglo<TRComprobante>(
            [](TRComprobante& r) { r.IdComprobante = 9; }, LimpiaAComprobantes);
        // Fills both the nested voucher and the amount beside it, since clearing one of them would
        // not be enough.
        QTest::newRow("LimpiaAComprobantesImpagos") << CasoLimpiaArreglo<TRComprobanteImpago>(
            [](TRComprobanteImpago& r) {
                r.C.IdComprobante = 9;
                r.ImporteAImputar = 10;
            },
            LimpiaAComprobantesImpagos);
        QTest::newRow("LimpiaARCompIVA")
            << CasoLimpiaArreglo<TRCompIVA>([](TRCompIVA& r) { r.PorcIVA = 21; }, LimpiaARCompIVA);
        QTest::newRow("LimpiaACompDetalle")
            << CasoLimpiaArreglo<TRCompDetalle>([](TRCompDetalle& r) { r.Precio = 2.5; }, LimpiaACompDetalle);
    }

    // An empty answer means the case held; otherwise the text says what went wrong and becomes the
    // failure message.
    void limpia()
    {
        QFETCH(Caso, caso);
        const QString error = caso();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The rows fix which fields make a voucher count as filled, and how borderline values are
    // read.
    void tieneDatosRComprobante_data()
    {
        QTest::addColumn<AjusteComprobante>("ajuste");
        QTest::addColumn<bool>("tieneDatos");
        QTest::newRow("vacío") << AjusteComprobante([](TRComprobante&) {}) << false;
        // The total counts by its value rounded to a whole number: 0.4 and -0.4 become 0 and count
        // as nothing, while 0.5 and 0.6 become 1 and count as data.
        QTest::newRow("Total 0,4 se escribe 0")
            << AjusteComprobante([](TRComprobante& c) { c.Total = 0.4; }) << false;
        QTest::newRow("Total 0,6 se escribe 1")
            << AjusteComprobante([](TRComprobante& c) { c.Total = 0.6; }) << true;
        QTest::newRow("Total 0,5 redondea hacia arriba")
            << AjusteComprobante([](TRComprobante& c) { c.Total = 0.5; }) << true;
        QTest::newRow("Total -0,4 tampoco")
            << AjusteComprobante([](TRComprobante& c) { c.Total = -0.4; }) << false;
        QTest::newRow("Total negativo") << AjusteComprobante([](TRComprobante& c) { c.Total = -3; }) << true;
        QTest::newRow("Total 100") << AjusteComprobante([](TRComprobante& c) { c.Total = 100; }) << true;
        // Numbers are kept as padded text, so one made of zeros alone stands for no number.
        QTest::newRow("números de ceros") << AjusteComprobante([](TRComprobante& c) {
            c.NroPtoVta = "0000";
            c.NroComprobante = "00000000";
        }) << false;
        // Contains zeros but is not all zeros, so it must count; the same idea is behind the 10 in
        // the next row.
        QTest::newRow("número") << AjusteComprobante([](TRComprobante& c) { c.NroComprobante = "00000010"; })
                                << true;
        QTest::newRow("IdComprobante 10")
            << AjusteComprobante([](TRComprobante& c) { c.IdComprobante = 10; }) << true;
        QTest::newRow("TipoComprobante")
            << AjusteComprobante([](TRComprobante& c) { c.TipoComprobante = 12; }) << true;
        QTest::newRow("IdEmpresa") << AjusteComprobante([](TRComprobante& c) { c.IdEmpresa = 3; }) << true;
        QTest::newRow("CodigoEmpresa")
            << AjusteComprobante([](TRComprobante& c) { c.CodigoEmpresa = "A"; }) << true;
        QTest::newRow("NombreEmpresa")
            << AjusteComprobante([](TRComprobante& c) { c.NombreEmpresa = "Sur"; }) << true;
        // A voucher can carry a balance, a date and even a state and still count as empty. Code
        // that uses this check to find free places would overwrite such a record, which is why
        // AgregaRegistro is tested for a stricter rule.
        QTest::newRow("campos que no cuentan") << AjusteComprobante([](TRComprobante& c) {
            c.Saldo = 50;
            c.SubTotal = 40;
            c.Concepto = "Varios";
            c.Fecha = QDate(2024, 1, 1);
            c.IdPtoVta = 2;
            c.Estado = 20;
        }) << false;
    }

    void tieneDatosRComprobante()
    {
        QFETCH(AjusteComprobante, ajuste);
        QFETCH(bool, tieneDatos);
        TRComprobante c;
        ajuste(c);
        QCOMPARE(TieneDatosRComprobante(c), tieneDatos);

        // Any one of the 100 entries, the last one included, makes the list hold data.
        auto impagos = std::make_unique<TAComprobantesImpagos>();
        // The record under test sits in the last entry, while the first holds just an amount to
        // apply. In the rows that expect false, this also shows that the amount alone does not
        // count.
        impagos->back().C = c;
        impagos->front().ImporteAImputar = 10;
        QCOMPARE(TieneDatosAComprobantesImpagos(*impagos), tieneDatos);
    }

    // A line is judged by its description and its identifying numbers, not by what is being sold.
    void tieneDatosRCompDetalle_data()
    {
        QTest::addColumn<AjusteDetalle>("ajuste");
        QTest::addColumn<bool>("tieneDatos");
        QTest::newRow("vacía") << AjusteDetalle([](TRCompDetalle&) {}) << false;
        // A description made only of zeros counts as none, like the numbers of a voucher.
        QTest::newRow("descripción 000")
            << AjusteDetalle([](TRCompDetalle& d) { d.DescripcionArticulo = "000"; }) << false;
        QTest::newRow("descripción") << AjusteDetalle([](TRCompDetalle& d) {
            d.DescripcionArticulo = "Clavo";
        }) << true;
        // 100 ends in zeros but is not zero, so it has to count.
        QTest::newRow("IdComprobante 100")
            << AjusteDetalle([](TRCompDetalle& d) { d.IdComprobante = 100; }) << true;
        QTest::newRow("TipoComprobante")
            << AjusteDetalle([](TRCompDetalle& d) { d.TipoComprobante = 25; }) << true;
        QTest::newRow("IdEmpresa") << AjusteDetalle([](TRCompDetalle& d) { d.IdEmpresa = 1; }) << true;
        // The fields of a line typed in without a description: article, quantity and price do not
        // make it count as filled.
        QTest::newRow("artículo, cantidad y precio no cuentan") << AjusteDetalle([](TRCompDetalle& d) {
            d.IdArticulo = 4;
            d.CodigoArticulo = "A1";
            d.Cantidad = 2;
            d.Precio = 10;
        }) << false;
    }

    void tieneDatosRCompDetalle()
    {
        QFETCH(AjusteDetalle, ajuste);
        QFETCH(bool, tieneDatos);
        TRCompDetalle d;
        ajuste(d);
        QCOMPARE(TieneDatosRCompDetalle(d), tieneDatos);

        // Only the last line is filled, so a search that stops early would answer false where true
        // is expected.
        auto lineas = std::make_unique<TARCompDetalle>();
        lineas->back() = d;
        QCOMPARE(TieneDatosACompDetalle(*lineas), tieneDatos);
    }

    // The sizes are written as numbers so that the checks run against them. Each call returns the
    // first thing that failed, and the prefix added to the message tells which array it was.
    void limitesDeLosArreglos()
    {
        QString error
            = CompruebaLimite<TRCompDetalle, 128>([](TRCompDetalle& r, int i) { r.NroDeRenglon = i; });
        QVERIFY2(error.isEmpty(), qPrintable("TARCompDetalle: " + error));
        error = CompruebaLimite<TRComprobanteImpago, 100>(
            [](TRComprobanteImpago& r, int i) { r.C.IdComprobante = i; });
        QVERIFY2(error.isEmpty(), qPrintable("TAComprobantesImpagos: " + error));
        error = CompruebaLimite<TROtrosTributos, 255>([](TROtrosTributos& r, int i) { r.IdOT = i; });
        QVERIFY2(error.isEmpty(), qPrintable("TAROtrosTributos: " + error));
        // The mark reaches 11 at most, so narrowing it to a byte loses nothing.
        error = CompruebaLimite<TRCompIVA, 10>([](TRCompIVA& r, int i) { r.IdTasaIVA = quint8(i); });
        QVERIFY2(error.isEmpty(), qPrintable("TARCompIVA: " + error));
        error = CompruebaLimite<TRComprobante, 255>([](TRComprobante& r, int i) { r.IdComprobante = i; });
        QVERIFY2(error.isEmpty(), qPrintable("TARComprobante: " + error));
    }

    void agregaNoPisaUnLugarConAlgo()
    {
        // A line with only a quantity has no data by TieneDatosRCompDetalle, yet it is not free.
        auto lineas = std::make_unique<TARCompDetalle>();
        (*lineas)[0].Cantidad = 5;
        TRCompDetalle nueva;
        nueva.DescripcionArticulo = "Clavo";
        // Starts at -1, which is no slot, so a position that was never filled in cannot pass for
        // one.
        int posicion = -1;
        QVERIFY(AgregaRegistro(*lineas, nueva, &posicion));
        QCOMPARE(posicion, 1);
        QCOMPARE((*lineas)[0].Cantidad, 5.0);
    }

    // The second column is the length expected after the cut. Most rows start from 300 characters,
    // well past their limit, and the shorter text near the end must come back at its full 10. A
    // limit changed in the records has to be changed here as well.
    void cortaTextos_data()
    {
        QTest::addColumn<Caso>("corte");
        QTest::addColumn<int>("largo");
        QTest::newRow("TREmpresa.Nombre") << CasoCorte(&TREmpresa::Nombre, 130) << 120;
        QTest::newRow("TREmpresa.CodPostal") << CasoCorte(&TREmpresa::CodPostal, 300) << 8;
        QTest::newRow("TREmpresa.Pais") << CasoCorte(&TREmpresa::Pais, 300) << 60;
        QTest::newRow("TRComprobante.NombreEmpresa") << CasoCorte(&TRComprobante::NombreEmpresa, 300) << 40;
        QTest::newRow("TRComprobante.NroPtoVta") << CasoCorte(&TRComprobante::NroPtoVta, 300) << 4;
        QTest::newRow("TRComprobante.Concepto") << CasoCorte(&TRComprobante::Concepto, 300) << 80;
        QTest::newRow("TRCompDetalle.DescripcionArticulo")
            << CasoCorte(&TRCompDetalle::DescripcionArticulo, 300) << 120;
        QTest::newRow("TROtrosTributos.Concepto") << CasoCorte(&TROtrosTributos::Concepto, 300) << 50;
        QTest::newRow("TRLugarEntrega.Observaciones")
            << CasoCorte(&TRLugarEntrega::Observaciones, 300) << 200;
        QTest::newRow("TRCheque.ResponsableIngreso") << CasoCorte(&TRCheque::ResponsableIngreso, 300) << 20;
        QTest::newRow("TRCCEmpre.Concepto") << CasoCorte(&TRCCEmpre::Concepto, 300) << 255;
        QTest::newRow("TRUsuario.Usuario") << CasoCorte(&TRUsuario::Usuario, 300) << 60;
        QTest::newRow("TRFtp.Server") << CasoCorte(&TRFtp::Server, 300) << 80;
        QTest::newRow("texto corto intacto") << CasoCorte(&TREmpresa::Nombre, 10) << 10;
        // A cut secret would no longer match what the user types.
        QTest::newRow("TRUsuario.PassW no se corta") << CasoCorte(&TRUsuario::PassW, 70) << 70;
        // 50 characters in and 50 out: this field has to come through CortaTextos whole, like the
        // user's password in the row before.
        QTest::newRow("TRFtp.Psw no se corta") << CasoCorte(&TRFtp::Psw, 50) << 50;
    }

    void cortaTextos()
    {
        QFETCH(Caso, corte);
        QFETCH(int, largo);
        const QString cortado = corte();
        // The length is compared first because two numbers make a clearer failure than two long
        // texts.
        QCOMPARE(cortado.size(), largo);
        QCOMPARE(cortado, QString(largo, QLatin1Char('x')));
    }

    void cortaTextosNoPartePares()
    {
        TREmpresa r;
        // The symbol takes two UTF-16 units, so the text is 11 units long. A cut after the tenth
        // would keep half of the pair, which is not a valid character; the whole symbol has to go,
        // leaving the nine letters.
        r.Codigo = QString(9, QLatin1Char('a')) + QString::fromUtf8("\U0001F600");
        CortaTextos(r);
        QCOMPARE(r.Codigo, QString(9, QLatin1Char('a')));
    }

    void letraDeComprobante_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QChar>("letra");
        // One line per letter, with the types that carry it. The last group lists types with no
        // letter, among them both ends of the byte range, 0 and 255, and numbers right beside the
        // valid ones, such as 11 and 21.
        const struct {
            const char* letra;
            std::initializer_list<int> tipos;
        } grupos[] = {
            { "A", { 12, 15, 18, 24, 201, 202, 203 } },
            { "B", { 13, 16, 19, 29, 206, 207, 208 } },
            { "C", { 14, 17, 20, 30, 211, 212, 213 } },
            { "E", { 44, 45, 46, 48 } },
            { "X", { 90 } },
            { "M", { 123, 124, 125 } },
            // Neighbours and kinds that have a letter elsewhere but not in this table.
            { "?",
                { 0, 11, 21, 25, 26, 27, 28, 43, 47, 49, 89, 91, 122, 126, 200, 204, 205, 209, 210, 214,
                    255 } },
        };
        // Each type becomes a row named by its number, so a failure shows directly which type got
        // the wrong letter.
        for (const auto& g : grupos) {
            for (int tipo : g.tipos)
                QTest::addRow("%d", tipo) << tipo << QChar(QLatin1Char(g.letra[0]));
        }
    }

    void letraDeComprobante()
    {
        QFETCH(int, tipo);
        QFETCH(QChar, letra);
        // The fallback passed in is the same "?" that the table expects for types without a
        // letter, and no real letter uses it, so the two cannot be confused.
        QCOMPARE(LetraDeComprobante(quint8(tipo), QLatin1Char('?')), letra);
    }

    // For a type without a letter the caller's fallback comes back unchanged, even a null
    // character. Type 25 is in the "?" group of the table above.
    void letraPorDefecto()
    {
        QCOMPARE(LetraDeComprobante(25, QLatin1Char('R')), QChar(QLatin1Char('R')));
        QVERIFY(LetraDeComprobante(25, QChar()).isNull());
    }

    void usuarioActivoYConjuntos()
    {
        // The getters read this shared record, so filling it is enough to change their answers.
        // Clearing it a few lines below checks the empty answers and also leaves no user active
        // for other slots.
        UsuarioActivo.IdUsuario = 12;
        UsuarioActivo.Usuario = "mgomez";
        UsuarioActivo.Nombre = "María Gómez";
        QCOMPARE(GetIdUsuarioActivo(), 12);
        QCOMPARE(GetUsuarioActivo(), QStringLiteral("mgomez"));
        LimpiaRUsuario(UsuarioActivo);
        QCOMPARE(GetIdUsuarioActivo(), 0);
        QVERIFY(GetUsuarioActivo().isEmpty());

        // The record fields go straight into the shared byte sets.
        TREmpresa e;
        // A class that is not in the set below. The set also holds '*', which must be matched as a
        // plain element and must not make it accept every class.
        e.Clase = 'P';
        const SetOfClasesEmpresas clases { '*', 'C' };
        QVERIFY(!clases.contiene(e.Clase.unicode()));
        QVERIFY(clases.contiene('*'));
        TRComprobante c;
        c.TipoComprobante = 213;
        c.Estado = 2;
        // Type 213 has to be found through the inner pair, and state 2 as a single element of the
        // other set.
        const SetOfTipoComprobante facturas { 12, 13, 14, { 211, 213 } };
        const SetOfEstadoComprobante impagos { 2, 5 };
        QVERIFY(facturas.contiene(c.TipoComprobante) && impagos.contiene(c.Estado));
        // Pins the numeric values of two enumerators: one inserted before them would shift the
        // numbers and fail here.
        QCOMPARE(int(EmpOrdXNroCuit), 4);
        QCOMPARE(int(TOCVtaChq), 3);
    }
};

// No windows are needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstRegistros)
#include "tst_Registros.moc"
