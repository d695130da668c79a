#include "ArticulosRptComun.h"

#include "ConjuntosArticulos.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QHash>
#include <memory>

void FormatoColumnas(TListado& l, const QStringList& columnas, const QString& mascara, TPartesFormato partes,
    const QString& prefijo)
{
    const QString m = mascara.isEmpty() ? QStringLiteral("#,##0.00") : mascara;
    const auto formatear = [m](const QVariant& v) {
        return v.isNull() || !v.isValid() ? QString() : FormatFloat(m, v.toDouble());
    };
    const auto formatearTotal
        = [m, prefijo](const QVariant& v) { return prefijo + FormatFloat(m, v.toDouble()); };
    if (partes != TPartesFormato::Totales)
        for (TElementoBanda& e : l.reporte.detalle.elementos)
            if (columnas.contains(e.nombre))
                e.formatear = formatear;
    if (partes == TPartesFormato::Detalle)
        return;
    for (TBandaReporte* b : { &l.reporte.totalesPagina, &l.reporte.resumen })
        for (TElementoBanda& e : b->elementos)
            for (const QString& c : columnas)
                if (e.nombre == NombresListado::TotalPagina + c || e.nombre == NombresListado::TotalFinal + c)
                    e.formatear = formatearTotal;
}

void LeyendaResumen(TListado& l, const QString& leyenda)
{
    QList<TElementoBanda>& els = l.reporte.resumen.elementos;
    for (qsizetype i = els.size() - 1; i >= 0; --i) {
        if (els[i].nombre == NombresListado::CantReng)
            els.removeAt(i);
        else if (els[i].texto == QStringLiteral("Cantidad de Comprobantes :"))
            els[i].texto = leyenda;
    }
}

TElementoBanda* ElementoDetalle(TListado& l, const QString& columna)
{
    for (TElementoBanda& e : l.reporte.detalle.elementos)
        if (e.nombre == columna)
            return &e;
    return nullptr;
}

std::function<QVariant(const TFilaReporte&)> RubroYConjunto(const QString& columna)
{
    auto textos = std::make_shared<QHash<int, QString>>();
    return [textos, columna](const TFilaReporte& f) -> QVariant {
        const int rubro = f.Valor(columna).toInt();
        auto it = textos->constFind(rubro);
        if (it != textos->constEnd())
            return *it;
        QString nombre;
        GetNombreRubro(rubro, nombre);
        QString texto = QString::number(rubro);
        if (!nombre.trimmed().isEmpty()) {
            QString conjunto;
            GetNombreConjunto(GetIdConjuntoXRubro(quint16(rubro)), conjunto);
            texto = nombre.trimmed() + QStringLiteral(" - ") + conjunto.trimmed();
        }
        textos->insert(rubro, texto);
        return texto;
    };
}

void PrevisualizarPorDivisa(
    const QList<QChar>& divisas, const std::function<TReporteCompuesto(QChar divisa, int& filas)>& componer)
{
    if (MsjSinResultado(divisas.size()))
        return;
    if (divisas.size() > 1)
        MsjInfo(
            QStringLiteral("Se encontraron movimientos en diferentes divisas.\nPor esta razón se generará un "
                           "informe por cada una de estas."));
    for (const QChar d : divisas) {
        int filas = 0;
        const TReporteCompuesto r = componer(d, filas);
        // A currency whose lines the report's own scope leaves out is skipped without a word.
        if (filas > 0)
            PrevisualizarReporte(r, QApplication::activeWindow());
    }
}
