/*
 * Maintains named sets of article categories, each holding a text list of category ranges, on top
 * of the shared single-table edit dialog. The base class drives the record cycle and calls the
 * overrides here to initialise a new row, check it, prepare it for storing and word the delete
 * question. The ranges can be typed or taken from the category picker, and both ways end in the
 * ConjuntoRubros field that the save check reads. Printing walks the same model row by row into a
 * previewed report.
 */
#include "ArticulosConjuntos.h"

#include "ArticulosRubros.h"
#include "ArticulosRubrosMuestra.h"
#include "DtMod.h"
#include "TAppMsg.h"
#include "TablaSimpleABM.h"
#include "qmkAppMessage.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {

class TFrmArticulosConjuntos : public TFrmTablaSimpleABM {
public:
    // The last base argument is a lambda, so modelo() is evaluated when the base calls it and not
    // while the base is still being built.
    TFrmArticulosConjuntos()
        : TFrmTablaSimpleABM(CreaModeloConjuntos(nullptr), QStringLiteral("Id_Conjunto"), true,
            [this] { return IdUltimoConjunto(modelo()); })
    {
        setObjectName(QStringLiteral("FrmArticulosConjuntos"));
        setWindowTitle(QStringLiteral("Conjuntos"));
        m_codigo = agregarCampo(QStringLiteral("Código :"), QStringLiteral("CodConjunto"), 6);
        // The code is not typed by the user: alAgregarFila fills it in from ProximoCodConjunto.
        m_codigo->setReadOnly(true);
        m_nombre = agregarCampo(QStringLiteral("Nombre :"), QStringLiteral("Nombre"), 80);
        agregarCheck(QStringLiteral("Activo"), QStringLiteral("Activo"));
        m_rango = agregarCampo(QStringLiteral("Seleccione los Rubros a Incluir entre 0-2047 :"),
            QStringLiteral("ConjuntoRubros"), 255);
        // The pattern filters characters: digits, commas and hyphens, as in 1-10,5,7-2000. It
        // knows nothing of the 0-2047 limits, which appear in the label alone.
        m_rango->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), m_rango));
        m_rango->setToolTip(QStringLiteral("Ingrese Como ejemplo 1-10,5,7-2000 "));
        auto* rubros = new QPushButton(QStringLiteral("&Rubros"), panel());
        rubros->setObjectName(QStringLiteral("BtnRubros"));
        rubros->setAutoDefault(false);
        gridPanel()->addWidget(rubros, 3, 2);
        agregarMemo(QStringLiteral("Nota :"), QStringLiteral("Nota"));
        connect(rubros, &QPushButton::clicked, this, [this] { elegirRubros(); });

        auto* imprime = new QPushButton(QStringLiteral("&Imprime"), this);
        imprime->setToolTip(QStringLiteral("Emite Reporte de Rubros Activos"));
        agregarBotonEdicion(imprime);
        connect(imprime, &QPushButton::clicked, this, [this] { imprimir(); });

        mostrarColumna(QStringLiteral("CodConjunto"), QStringLiteral("Código"), 70);
        mostrarColumna(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 320);
        mostrarColumnaSiNo(QStringLiteral("Activo"), QStringLiteral("Activo"), 60);
        // Comes after the fields have been added, so the edits already exist when it runs. Without
        // a DtMod the setting is skipped.
        if (DtMod && DtMod->SucursalBool(QStringLiteral("TodosLosCamposEnMayuscula")))
            EditsEnMayusculas(this);
        resize(640, 560);
    }

protected:
    // A set needs a range before it can be stored. Blanks alone count as empty, and a refusal puts
    // the focus on the range field so the user can go on there.
    bool puedeGrabar(bool) override
    {
        if (!valorCampo(QStringLiteral("ConjuntoRubros")).toString().trimmed().isEmpty())
            return true;
        MsjInfo(kDebeAsignarRubrosConjunto);
        m_rango->setFocus();
        return false;
    }
    bool descartarNuevaRechazada() const override { return false; }
    void prepararGrabacion(int fila) override { PreparaConjuntoParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        // Code 3 with the name Bebidas gives "Seguro el conjunto : 3 : Bebidas ?".
        const QSqlRecord r = modelo()->record(filaModelo());
        return QStringLiteral("Seguro el conjunto : ") + r.value(QStringLiteral("CodConjunto")).toString()
            + QStringLiteral(" : ") + r.value(QStringLiteral("Nombre")).toString() + QStringLiteral(" ?");
    }
    void alAgregarFila(int fila) override { InicFilaConjunto(modelo(), fila, ProximoCodConjunto()); }
    QWidget* focoNuevo() const override { return m_nombre; }
    QWidget* focoEdita() const override { return m_nombre; }

private:
    void elegirRubros()
    {
        QString lista;
        // The picker starts from an empty list, not from the current ranges. Cancelling, or
        // accepting with nothing chosen, leaves the stored ranges as they were.
        if (AbrirArticulosRubrosMuestra(true, false, lista) == mrOk && !lista.isEmpty()) {
            m_rango->setText(lista);
            // The field is written as well as the edit, because puedeGrabar looks at the field and
            // setText does not count as typing by the user.
            setValorCampo(QStringLiteral("ConjuntoRubros"), lista);
        }
    }

    // Builds the report bands in code and feeds them from the model. With no rows there is nothing
    // to print and no preview opens.
    void imprimir()
    {
        const int filas = modelo()->rowCount();
        if (filas == 0)
            return;
        const QString titulo = QStringLiteral("Conjuntos de Rubros / Familias de Productos");
        TReporte reporte;
        reporte.titulo = titulo;
        EncabezadoReporte(reporte);
        reporte.bandaTitulo.alto = 20;
        reporte.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 400, 18), titulo).Negrita());
        reporte.bandaTitulo.Agregar(DatoSistema(QRectF(450, 0, 150, 18), TDatoSistema::FechaImpresion,
            QStringLiteral("Fecha : "), Qt::AlignRight | Qt::AlignVCenter));
        reporte.piePagina.alto = 14;
        reporte.piePagina.Agregar(DatoSistema(QRectF(450, 0, 150, 12), TDatoSistema::NroPagina,
            QStringLiteral("Página "), Qt::AlignRight | Qt::AlignVCenter));
        QFont negrita = reporte.fuente;
        negrita.setBold(true);
        reporte.encabezadoColumnas.alto = 14;
        reporte.encabezadoColumnas.Agregar(
            Etiqueta(QRectF(0, 0, 60, 12), QStringLiteral("Conjunto")).Fuente(negrita));
        reporte.encabezadoColumnas.Agregar(
            Etiqueta(QRectF(65, 0, 420, 12), QStringLiteral("Nombre    /    Rubros Incluidos    /    Nota"))
                .Fuente(negrita));
        reporte.encabezadoColumnas.Agregar(
            Etiqueta(QRectF(500, 0, 60, 12), QStringLiteral("Activo")).Fuente(negrita));
        reporte.detalle.alto = 14;
        reporte.detalle.Agregar(Campo(QRectF(0, 0, 60, 12), QStringLiteral("Conjunto")));
        reporte.detalle.Agregar(Campo(QRectF(65, 0, 420, 12), QStringLiteral("Detalle")).Multilinea());
        reporte.detalle.Agregar(Campo(QRectF(500, 0, 60, 12), QStringLiteral("Activo")));
        int fila = 0;
        // The field names given here must match those of the Campo items in the detail band, and
        // valores must follow the same order. Returning false ends the report.
        auto fuente = FuenteDeFilas(
            { QStringLiteral("Conjunto"), QStringLiteral("Detalle"), QStringLiteral("Activo") },
            [&](QVariantList& valores) {
                if (fila >= filas)
                    return false;
                const QSqlRecord r = modelo()->record(fila++);
                // One multiline cell carries name, ranges and note. A set without a note takes two
                // lines instead of three, so no blank line is printed.
                QString detalle = r.value(QStringLiteral("Nombre")).toString() + u'\n'
                    + r.value(QStringLiteral("ConjuntoRubros")).toString();
                if (!r.value(QStringLiteral("Nota")).toString().isEmpty())
                    detalle += u'\n' + r.value(QStringLiteral("Nota")).toString();
                valores = { r.value(QStringLiteral("CodConjunto")), detalle,
                    r.value(QStringLiteral("Activo")).toBool() ? QStringLiteral("Sí")
                                                               : QStringLiteral("No") };
                return true;
            });
        // The row source holds fila and filas by reference, so it must not be used after this
        // method returns.
        PrevisualizarReporte(ComponerReporte(reporte, *fuente), this);
    }

    QLineEdit* m_codigo;
    QLineEdit* m_nombre;
    QLineEdit* m_rango;
};

} // namespace

int AbrirArticulosConjuntos()
{
    // Declared before the form, so it stays in force during exec and is released after the form
    // has been destroyed.
    GuardaEnterComoTab enterComoTab(false);
    TFrmArticulosConjuntos form;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
