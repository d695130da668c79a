#include "DatosExportacion.h"

#include "ConsultaSQL.h"
#include "EditorFacturador.h"
#include "SentenciasFacturador.h"
#include "qmkString.h"

namespace {

// Free texts are kept to what the agency takes.
constexpr int kLargoOtrosDatos = 1000;

QList<TRItemLista> lista(const QString& sql)
{
    QList<TRItemLista> r;
    TEditorFacturador* ed = FacturadorAbierto();
    if (!ed)
        return r;
    ConsultaSQL q(ed->conexion(), kPropietarioFacturador, QStringLiteral("MyQLista"));
    if (!q.ejecutar(sql))
        return r;
    while (q.siguiente())
        r << TRItemLista { q.valor(0).toLongLong(), q.valor(1).toString() };
    return r;
}

} // namespace

bool TieneDatosExportacion()
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    return ValorSQL(ed->conexion(),
               QStringLiteral("SELECT COUNT(*) AS Result\nFROM TMP_CompExpImp\nWHERE (Id_TmpComp = %1);").arg(ed->IdCompTmp),
               kPropietarioFacturador, QStringLiteral("MyQInt"))
               .toInt()
        > 0;
}

TRDatosExportacion LeerDatosExportacion()
{
    TRDatosExportacion d;
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return d;
    {
        ConsultaSQL q(ed->conexion(), kPropietarioFacturador, QStringLiteral("MyQComprobante"));
        if (q.ejecutar(QStringLiteral("SELECT IFNULL(Id_Concepto, 0), IFNULL(CotizacionDivisaComprobante, 0)\n"
                                      "FROM TMP_Comprobante\nWHERE (Id_TmpComp = %1);")
                               .arg(ed->IdCompTmp))
            && q.siguiente()) {
            d.IdConcepto = q.valor(0).toInt();
            d.CotizacionDivisaComprobante = q.valor(1).toDouble();
        }
    }
    ConsultaSQL q(ed->conexion(), kPropietarioFacturador, QStringLiteral("MyQExportacion"));
    if (q.ejecutar(QStringLiteral("SELECT Id_DestinoCmp, Id_Idioma, IncoTerms, DetalleIncoTerms, Ape, "
                                  "OtrosDatosComerciales, OtrosDatosGenerales\nFROM TMP_CompExpImp\n"
                                  "WHERE (Id_TmpComp = %1)\nORDER BY Id_CompExpImpTMP\nLIMIT 1;")
                           .arg(ed->IdCompTmp))
        && q.siguiente()) {
        d.IdDestinoCmp = q.valor(0).toInt();
        d.IdIdioma = q.valor(1).toInt();
        d.IncoTerms = q.valor(2).toString();
        d.DetalleIncoTerms = q.valor(3).toString();
        d.Ape = q.valor(4).toBool();
        d.OtrosDatosComerciales = q.valor(5).toString();
        d.OtrosDatosGenerales = q.valor(6).toString();
    }
    return d;
}

bool GrabarDatosExportacion(const TRDatosExportacion& d)
{
    TEditorFacturador* ed = FacturadorConBorrador();
    if (!ed)
        return false;
    const QString id = QString::number(ed->IdCompTmp);
    const QString valores = QStringLiteral("Id_DestinoCmp:= %1, Id_Idioma:= %2, IncoTerms:= %3, DetalleIncoTerms:= %4, "
                                           "Ape:= %5, OtrosDatosComerciales:= %6, OtrosDatosGenerales:= %7")
                                .arg(d.IdDestinoCmp)
                                .arg(d.IdIdioma)
                                .arg(SqlStr(d.IncoTerms.left(3)), SqlStr(d.DetalleIncoTerms.left(20)),
                                    d.Ape ? QStringLiteral("TRUE") : QStringLiteral("FALSE"),
                                    SqlStr(d.OtrosDatosComerciales.left(kLargoOtrosDatos)),
                                    SqlStr(d.OtrosDatosGenerales.left(kLargoOtrosDatos)));
    return EjecutaTransaccion(ed->conexion(), kPropietarioFacturador, [&] {
        const bool existe = ValorSQL(ed->conexion(),
                                QStringLiteral("SELECT COUNT(*) AS Result\nFROM TMP_CompExpImp\nWHERE (Id_TmpComp = %1);").arg(id),
                                kPropietarioFacturador, QStringLiteral("MyQInt"))
                                .toInt()
            > 0;
        const QString fila = existe
            ? QStringLiteral("UPDATE TMP_CompExpImp SET %1 WHERE (Id_TmpComp = %2);").arg(valores, id)
            : QStringLiteral("INSERT INTO TMP_CompExpImp SET Id_TmpComp:= %2, %1;").arg(valores, id);
        return EjecutaSQL(ed->conexion(), kPropietarioFacturador, fila)
            && EjecutaSQL(ed->conexion(), kPropietarioFacturador,
                QStringLiteral("UPDATE TMP_Comprobante SET Id_Concepto:= %1, CotizacionDivisaComprobante:= %2 "
                               "WHERE (Id_TmpComp = %3);")
                    .arg(d.IdConcepto)
                    .arg(SqlFloat(d.CotizacionDivisaComprobante, 9), id));
    });
}

QList<TRItemLista> ListaIdiomasExportacion()
{
    return lista(QStringLiteral("SELECT Codigo, Descripcion FROM zttables.afip_idiomas ORDER BY Codigo"));
}

QList<TRItemLista> ListaPaisesExportacion()
{
    return lista(QStringLiteral("SELECT Codigo, Denominacion FROM zttables.afip_paises ORDER BY Denominacion"));
}

QList<TRItemLista> ListaConceptosExportacion()
{
    return lista(QStringLiteral("SELECT Codigo, Descripcion FROM zttables.afip_conceptosincluidos ORDER BY Codigo"));
}

QList<TRIncoterm> ListaIncoterms()
{
    QList<TRIncoterm> r;
    TEditorFacturador* ed = FacturadorAbierto();
    if (!ed)
        return r;
    ConsultaSQL q(ed->conexion(), kPropietarioFacturador, QStringLiteral("MyQLista"));
    if (!q.ejecutar(QStringLiteral("SELECT Codigo, Descripcion FROM zttables.afip_incoterms ORDER BY Codigo")))
        return r;
    while (q.siguiente())
        r << TRIncoterm { q.valor(0).toString(), q.valor(1).toString() };
    return r;
}
