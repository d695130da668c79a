/*
 * Checks fixed-size sets of small integers and the functions that turn sets and number lists into
 * text and back. Conjunto256 holds 0 to 255 and TConjunto2048 holds 0 to 2047; members outside are
 * dropped without an error. The two text readers differ on bad input: ConjuntoDesdeTexto empties
 * its target first, while ConjuntoBytesDesdeTexto leaves it as it was. Most of the helpers for
 * Conjunto256 treat 0 as no member, though the type itself stores it. The tests share no state,
 * and the slots ending in _data feed the slot of the same name.
 */
#include "qmkRConj.h"

#include <QTest>
#include <climits>
#include <stdexcept>

class TstQmkRConj : public QObject {
    Q_OBJECT

private slots:
    void tipoConjunto()
    {
        // A pair in braces is a range and may be given backwards: 12, 13 and 15 to 20 make 8
        // members. The static_assert also proves that the set can be built and queried at compile
        // time.
        constexpr SetOfTipoComprobante facturas { 12, 13, { 20, 15 } };
        static_assert(facturas.contiene(17) && !facturas.contiene(14) && facturas.cantidad() == 8);

        Conjunto256 c { -1, 256, 3 };
        QCOMPARE(c, Conjunto256 { 3 });
        QVERIFY(!c.contiene(-1) && !c.contiene(300));
        c.excluir(3);
        QVERIFY(c.estaVacio());

        // Ranges across the 64-bit words and clipped at both ends.
        Conjunto256 r { { 60, 130 } };
        // 60 to 130 inclusive is 71 members, spread over three words. siguiente gives -1 when no
        // member is left.
        QCOMPARE(r.cantidad(), 71);
        QCOMPARE(r.siguiente(0), 60);
        QCOMPARE(r.siguiente(131), -1);
        r.incluirRango(-5, 2);
        r.incluirRango(250, 999);
        // Clipping leaves 0 to 2 from the first range, 3 members, and 250 to 255 from the second,
        // 6 members. The type counts 0 like any other member.
        QCOMPARE(r.cantidad(), 71 + 3 + 6);
        QVERIFY(r.contiene(255));

        const Conjunto256 a { 1, 2, 3 }, b { 3, 4 };
        QCOMPARE(a + b, (Conjunto256 { 1, 2, 3, 4 }));
        QCOMPARE(a * b, Conjunto256 { 3 });
        QCOMPARE(a - b, (Conjunto256 { 1, 2 }));
        // The comparison means subset, not size: neither a nor b contains the other, and the empty
        // set is inside any set.
        QVERIFY(Conjunto256 { 2 } <= a && !(b <= a) && a >= Conjunto256 {});

        const SetOfClasesEmpresas clases { '*', 'C' };
        QVERIFY(clases.contiene('C') && !clases.contiene('P'));

        TConjunto2048 grande;
        // The ends come in reverse and still give 2000 to 2047, 48 members; 2048 is one past the
        // last and adds nothing.
        ConjuntoIncluirRango(2047, 2000, grande);
        ConjuntoIncluir(2048, grande);
        QCOMPARE(grande.cantidad(), 48);
        QVERIFY(ConjuntoContiene(2047, grande) && !ConjuntoContiene(2048, grande));
        // The first argument is the containing set and the second the one looked for.
        QVERIFY(ConjuntoIncluido(grande, TConjunto2048 { 2000, 2010 }));
        QVERIFY(!ConjuntoIncluido(grande, TConjunto2048 { 1999 }));
        ConjuntoVaciar(grande);
        QVERIFY(grande.estaVacio());
    }

    // For invalid texts, miembros lists what was read before the failure. A number counts once a
    // comma or hyphen ends it, so 5- keeps 5 while 1;2 keeps nothing.
    void conjuntoDesdeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("miembros");
        QTest::newRow("numeros, rango y blancos") << "1, 3 ,5-9" << true << "1,3,5,6,7,8,9";
        QTest::newRow("rango inverso") << "9-5" << true << "5,6,7,8,9";
        QTest::newRow("vacio") << "" << true << "";
        QTest::newRow("coma final") << "1," << false << "1";
        QTest::newRow("guion final") << "5-" << false << "5";
        QTest::newRow("punto y coma") << "1;2" << false << "";
        QTest::newRow("letras") << "abc" << false << "";
        QTest::newRow("falla despues del primero") << "1,x" << false << "1";
        QTest::newRow("falla en el segundo extremo") << "4,5-x" << false << "4";
        QTest::newRow("coma inicial") << ",1" << false << "";
        // The range closes at 3, and the second hyphen does not open another one from there: 5 is
        // added alone and 4 is missing.
        QTest::newRow("dos guiones") << "1-3-5" << true << "1,2,3,5";
        QTest::newRow("fuera del conjunto") << "2048,3" << true << "3";
        QStringList altos;
        for (int m = 2000; m < 2048; ++m)
            altos += QString::number(m);
        QTest::newRow("recortado al final") << "2000-3000" << true << altos.join(',');
        // 65541 is 65536 + 5, so a 16-bit number would wrap round and wrongly add 5.
        QTest::newRow("numero enorme no da la vuelta") << "65541,70000" << true << "";
    }
    void conjuntoDesdeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, miembros);
        // The old member 77 must be gone in every case, also when the text is rejected.
        TConjunto2048 c { 77 };
        QCOMPARE(ConjuntoDesdeTexto(texto, c), valido);
        QVERIFY(!c.contiene(77));
        QCOMPARE(ExpandirRangos(texto), miembros);
    }

    void conjuntoDesdeTextoCompleto()
    {
        TConjunto2048 c;
        QVERIFY(ConjuntoDesdeTexto(QStringLiteral("0-2047"), c));
        QCOMPARE(c.cantidad(), 2048);
    }

    // Only the first number and the 255 characters after its separator are read: here the cut
    // falls inside "4567", so 456 is read and the rest of the text never is.
    void conjuntoDesdeTextoLargo()
    {
        // After "1," come 126 times two characters, 252 in all, so the limit of 255 leaves room
        // for just three digits of 4567. The cut is not an error, and the 9s added below would
        // appear in the result if reading went on.
        QString t = QStringLiteral("1,") + QStringLiteral("3,").repeated(126) + QStringLiteral("4567");
        while (t.size() < 400)
            t += QStringLiteral(",9");
        QCOMPARE(t.size(), 400);
        TConjunto2048 c;
        QVERIFY(ConjuntoDesdeTexto(t, c));
        QCOMPARE(ExpandirRangos(t), QStringLiteral("1,3,456"));
    }

    void conjuntoBytesDesdeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("miembros");
        // A rejected text leaves the set untouched, so its initial member is what remains.
        const QString sinCambio = QStringLiteral("77");
        QTest::newRow("numeros, rango y blancos") << "1, 3 ,5-9" << true << "1,3,5,6,7,8,9";
        // Unlike in ConjuntoDesdeTexto, a backwards range adds nothing, but the text is valid and
        // the old content is still replaced.
        QTest::newRow("rango inverso no agrega") << "9-5" << true << "";
        QTest::newRow("vacio") << "" << true << "";
        QTest::newRow("coma final") << "1," << false << sinCambio;
        QTest::newRow("letras") << "1,abc" << false << sinCambio;
        // In eight bits 300 would become 44; it is skipped instead.
        QTest::newRow("mayor que 255 no da la vuelta") << "300,2" << true << "2";
        QTest::newRow("rango recortado a 255") << "253-300" << true << "253,254,255";
    }
    void conjuntoBytesDesdeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, miembros);
        Conjunto256 c { 77 };
        QCOMPARE(ConjuntoBytesDesdeTexto(texto, c), valido);
        QCOMPARE(ConjuntoBytesATexto(c), miembros);
    }

    void conjuntoBytesATextos()
    {
        const Conjunto256 c { 0, 2, 7 };
        QCOMPARE(ConjuntoBytesATexto(c), QStringLiteral("2,7"));
        // 0 is left out of both the text and this count, although the set contains it.
        QCOMPARE(ConjuntoCantidad(c), 2);
        QCOMPARE(ConjuntoBytesATexto(Conjunto256 {}), QString());

        const Conjunto256 rangos { 0, 1, 3, { 5, 9 }, { 254, 255 } };
        // Two neighbours already form a range, as in 254-255. 0 is skipped, so 1 stands alone, and
        // reading the text back gives the set without 0.
        QCOMPARE(ConjuntoARangos(rangos), QStringLiteral("1,3,5-9,254-255"));
        Conjunto256 leido;
        QVERIFY(ConjuntoBytesDesdeTexto(ConjuntoARangos(rangos), leido));
        QCOMPARE(leido, rangos - Conjunto256 { 0 });
        QCOMPARE(ConjuntoARangos(Conjunto256 { 0 }), QString());
    }

    void conjuntoPrimeroYUnico()
    {
        // The lowest member other than 0, whatever the order given. A result of 0 means there is
        // none, and that is when the default of the next function applies.
        QCOMPARE(ConjuntoPrimero(Conjunto256 { 0, 200, 9 }), quint8(9));
        QCOMPARE(ConjuntoPrimero(Conjunto256 { 0 }), quint8(0));
        QCOMPARE(ConjuntoPrimeroODefecto(Conjunto256 { 0 }, 7), quint8(7));
        QCOMPARE(ConjuntoPrimeroODefecto(Conjunto256 { 255 }, 7), quint8(255));
        // 0 does not count here either, so 0 and 5 pass as a single member.
        QVERIFY(ConjuntoEsUnico(Conjunto256 { 0, 5 }));
        QVERIFY(!ConjuntoEsUnico(Conjunto256 { 0 }));
        QVERIFY(!ConjuntoEsUnico(Conjunto256 { 1, 2 }));
    }

    void conjuntoChars()
    {
        QCOMPARE(ConjuntoCharsASql(Conjunto256 { 'B', 'A', 0 }), QStringLiteral("'A','B'"));
        QCOMPARE(ConjuntoCharsASql(Conjunto256 {}), QString());
        // Neither character may close the quoted literal early.
        QCOMPARE(ConjuntoCharsASql(Conjunto256 { '\'', '\\' }), QStringLiteral("'''','\\\\'"));
        // Codes above 127 are read as Latin-1, where 0xE9 is é.
        QCOMPARE(ConjuntoCharsASql(Conjunto256 { 0xE9 }), QStringLiteral("'é'"));

        // Just the letters A to Z and a to z are kept: digits, signs and ñ drop out, and the
        // hyphen does not make a range.
        QCOMPARE(ConjuntoCharsDesdeTexto(QStringLiteral("Ab-1 z*ñ")), (Conjunto256 { 'A', 'b', 'z' }));
        QVERIFY(ConjuntoCharsDesdeTexto(QStringLiteral("12 *")).estaVacio());
    }

    void textoAEnteros_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("enteros");
        QTest::newRow("simple") << "1,22,333"
                                << "1,22,333";
        QTest::newRow("coma final") << "1,2,"
                                    << "1,2";
        // Characters other than digits are removed before the number is formed, so v2.5 turns into
        // 25.
        QTest::newRow("otros caracteres") << " 1 ,v2.5"
                                          << "1,25";
        QTest::newRow("vacio") << ""
                               << "";
    }
    void textoAEnteros()
    {
        QFETCH(QString, lista);
        QFETCH(QString, enteros);
        TAEnteros e;
        // Filled with 9 so that any slot the reader failed to reset to 0 would show up in the
        // text.
        e.fill(9);
        TextoAEnteros(lista, e);
        QCOMPARE(EnterosATexto(e), enteros);
    }

    void textoAEnterosLimites()
    {
        TAEnteros e;
        QStringList numeros;
        for (int i = 1; i <= 300; ++i)
            numeros += QString::number(i);
        TextoAEnteros(numeros.join(','), e);
        QCOMPARE(e.front(), 1);
        // The array has 255 slots; the numbers from 256 to 300 are dropped without an exception.
        QCOMPARE(e.back(), 255);

        // Zeros are empty slots, so they are skipped when written back.
        TextoAEnteros(QStringLiteral("4,0,6"), e);
        QCOMPARE(e[1], 0);
        QCOMPARE(EnterosATexto(e), QStringLiteral("4,6"));

        // An item with no digits is refused at the start or in the middle, though a trailing comma
        // is accepted. The last text exceeds a 32-bit integer.
        for (const char* malo : { "1,,2", ",1", "1,x", "99999999999" })
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TextoAEnteros(QString::fromLatin1(malo), e));
    }

    void cantidadEntre()
    {
        // The distance from the first to the second, never below 0. Between the extremes it would
        // be 4,294,967,295, which does not fit in an int, so the result stops at INT_MAX.
        QCOMPARE(CantidadEntre(100, 150), 50);
        QCOMPARE(CantidadEntre(150, 100), 0);
        QCOMPARE(CantidadEntre(5, 5), 0);
        QCOMPARE(CantidadEntre(INT_MIN, INT_MAX), INT_MAX);
    }
};

QTEST_GUILESS_MAIN(TstQmkRConj)
#include "tst_qmkRConj.moc"
