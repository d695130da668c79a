/*
 * Merges one article or one company into another through a dialog with two record fields, old and
 * new. The flag given to the constructor fixes both the kind of the fields and the operation that
 * runs, so the two must stay in step. Accepting is possible only once both fields have found a
 * record. The operation then compares the two records, asks for confirmation and hands them to the
 * reassignment function, old first.
 */
#include "ToolsCambiaCodigo.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "ReasignaHistoricos.h"
#include "ReasignaHistoricosCampos.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

class TFrmToolsCambiaCodigo : public DialogoHistoricos {
public:
    explicit TFrmToolsCambiaCodigo(bool esEmpresa)
        : DialogoHistoricos(
            QStringLiteral("FrmToolsCambiaCodigo"), QStringLiteral("Reasigna Código en ABM e Historicos"))
        , m_esEmpresa(esEmpresa)
    {
        auto* paginas = new QTabWidget;
        cuerpo()->addWidget(paginas);
        auto* pagina = new QWidget;
        auto* f = new QFormLayout(pagina);
        f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        using C = CampoRegistroHistorico::Clase;
        if (esEmpresa) {
            m_viejo = new CampoRegistroHistorico(
                C::Empresa, QStringLiteral("Seleccione Empresa Origen"), estado());
            m_nuevo = new CampoRegistroHistorico(
                C::Empresa, QStringLiteral("Seleccione Empresa Destino"), estado());
            f->addRow(QStringLiteral("Viejo Código Empresa :"), m_viejo);
            f->addRow(QStringLiteral("Nuevo Código Empresa :"), m_nuevo);
            paginas->addTab(pagina, QStringLiteral("Empresa"));
        } else {
            m_viejo = new CampoRegistroHistorico(C::Articulo, QString(), estado());
            m_nuevo = new CampoRegistroHistorico(C::Articulo, QString(), estado());
            f->addRow(QStringLiteral("Viejo Código / Código de Barras"), m_viejo);
            f->addRow(QStringLiteral("Nuevo Código / Código de Barras"), m_nuevo);
            paginas->addTab(pagina, QStringLiteral("Producto"));
        }
        // Both records must exist: a merge into nothing would move the history to an empty id.
        for (CampoRegistroHistorico* c : { m_viejo, m_nuevo })
            c->alCambiar = [this] { aceptar()->setEnabled(m_viejo->encontrado() && m_nuevo->encontrado()); };
        // The result is false only when the reassignment itself fails. A refused confirmation or
        // an identical pair also yields true, so true does not prove that anything was changed.
        ejecutar = [this] { return m_esEmpresa ? cambiarEmpresa() : cambiarArticulo(); };
        resize(680, 200);
    }

private:
    bool cambiarArticulo()
    {
        const TRArticulo& v = m_viejo->articulo();
        const TRArticulo& n = m_nuevo->articulo();
        // The tests run left to right, so the question is not asked when both fields hold the same
        // article, by id or by code. Choosing the same article twice thus ends in the same
        // "Operación Cancelada" message as answering no.
        if (v.IdArticulo == n.IdArticulo || v.Codigo == n.Codigo
            || !ConfirmaSiNo(QStringLiteral("Seguro de Realizar el Cambio de Codigo del Producto?."))) {
            MsjInfo(QStringLiteral("Operación Cancelada"));
            return true;
        }
        if (!CambiaCodigoArticulo(v, n))
            return false;
        MsjInfo(QStringLiteral("Se ha realizado el Cambio del Código del Producto, su Historico y Stock"));
        return true;
    }

    bool cambiarEmpresa()
    {
        const TREmpresa& v = m_viejo->empresa();
        const TREmpresa& n = m_nuevo->empresa();
        // Companies are compared by id alone, and here a cancelled or pointless change ends
        // without a message, unlike the article branch.
        if (v.IdEmpresa == n.IdEmpresa
            || !ConfirmaSiNo(
                QStringLiteral("Seguro de Realizar el Cambio del Codigo en Empresa y Historicos ?.")))
            return true;
        if (!CambiaCodigoEmpresa(v, n))
            return false;
        MsjInfo(QStringLiteral(
            "Se ha realizado el Cambio de la Empresa en Comprobantes, Historicos, Cheques y CtaCte."));
        return true;
    }

    // Set once in the constructor. It tells which accessor of the two fields may be read:
    // empresa() when true, articulo() when false.
    bool m_esEmpresa;
    CampoRegistroHistorico* m_viejo;
    CampoRegistroHistorico* m_nuevo;
};

} // namespace

QWidget* CrearFrmToolsCambiaCodigo(bool EsEmpresa)
{
    // The window is created without a parent, so the caller has to delete it.
    return new TFrmToolsCambiaCodigo(EsEmpresa);
}

int AbrirToolsCambiaCodigo(bool EsEmpresa)
{
    // With no data module the dialog is not even built, and the caller sees an ordinary cancel.
    if (!DtMod)
        return mrCancel;
    // A local object, so it stays in force until the dialog has finished and the function returns.
    GuardaEnterComoTab enter(true);
    return EjecutarYLiberar(new TFrmToolsCambiaCodigo(EsEmpresa), [](int) {});
}
