// The files the program writes for others from its own data: the online shop's article file and
// the bank's direct-debit file. Whatever the texts and amounts: the shop file has a header and one
// line per article, each of six fields; every debit record has the length its layout gives, and the
// amount it carries is the document's, in cents, or the amount is refused before any file is made.

#include "MediosCobrosElectronicos.h"
#include "NvFuzz.h"
#include "TiendaOnlineExport.h"

#include <QRegularExpression>
#include <cmath>
#include <cstring>

namespace {

// Reads the bytes in turn: texts up to a zero byte, amounts from eight bytes each.
class Lector {
public:
    explicit Lector(const QByteArray& b)
        : m_b(b)
    {
    }
    bool fin() const { return m_pos >= m_b.size(); }
    QString texto()
    {
        const qsizetype cero = m_b.indexOf('\0', m_pos);
        const qsizetype hasta = cero < 0 ? m_b.size() : cero;
        const QString t = QString::fromUtf8(m_b.mid(m_pos, hasta - m_pos));
        m_pos = hasta + 1;
        return t;
    }
    double importe()
    {
        double v = 0;
        if (m_pos + 8 <= m_b.size())
            std::memcpy(&v, m_b.constData() + m_pos, 8);
        m_pos += 8;
        // What the database gives: finite amounts of its DECIMAL columns.
        return std::isfinite(v) && std::fabs(v) < 1e12 ? v : 0;
    }

private:
    QByteArray m_b;
    qsizetype m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    Lector l(NvFuzzBytes(datos, tamano));

    QList<TRArticuloTienda> articulos;
    QList<TComprobanteLote> comprobantes;
    while (!l.fin() && articulos.size() < 50) {
        TRArticuloTienda a;
        a.Codigo = l.texto();
        a.Descripcion = l.texto();
        a.Stock = l.importe();
        a.Precio = l.importe();
        a.Estado = articulos.size() % 3 == 0 ? 21 : 20;
        articulos << a;

        TComprobanteLote c;
        c.CodigoEmpresa = a.Codigo;
        c.CBU = QStringLiteral("0170099220000067797370");
        c.Vence = QDate(2026, 12, 10);
        c.Total = a.Precio;
        comprobantes << c;
    }

    const QStringList lineas = TextoCSVTienda(articulos).split(QStringLiteral("\r\n"));
    NV_FUZZ_PROMESA(lineas.size() == articulos.size() + 1);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QStringList campos = lineas.at(i).split(u';');
        NV_FUZZ_PROMESA(campos.size() == 6);
        for (int k = 2; k < 6; ++k)
            NV_FUZZ_PROMESA(numero.match(campos.at(k)).hasMatch());
    }

    TEmisorDebito e;
    e.IdAsignado = QStringLiteral("123");
    e.Cuit = QStringLiteral("30712345678");
    for (qsizetype i = 0; i < comprobantes.size(); ++i) {
        const TComprobanteLote& c = comprobantes.at(i);
        if (!ImporteCabeEnDebito(c.Total))
            continue;
        const bool ultimo = i == comprobantes.size() - 1;
        const QString r = RegistroDebitoDirecto(c, e, QStringLiteral("202612"), ultimo);
        NV_FUZZ_PROMESA(r.size() == 3 + 2 + 6 + 3 + 22 + 1 + 22 + 10 + 11 + 10 + (ultimo ? 15 + 40 : 6));
        bool ok = false;
        const qint64 centavos = r.mid(3 + 2 + 6 + 3 + 22 + 1 + 22, 10).toLongLong(&ok);
        NV_FUZZ_PROMESA(ok && std::fabs(double(centavos) - c.Total * 100) <= 0.51);
    }
    return 0;
}
