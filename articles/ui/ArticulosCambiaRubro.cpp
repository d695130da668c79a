/*
 * Moves one article, or all the articles of a category, to another category together with their
 * history. The first page looks an article up through m_articulo, whose alCambiar shows its
 * present category and preselects it in the list of new ones. The second page pairs an old
 * category with a new one. Both pages share the accept button, which estadoAceptar enables page by
 * page, and ejecutar, which sends the action to cambiarUno or cambiarTodo according to the page in
 * front.
 */
#include "ArticulosCambiaRubro.h"

#include "ArticulosRubrosMuestra.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "ReasignaHistoricos.h"
#include "ReasignaHistoricosCampos.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

class TFrmArticulosCambiaRubro : public DialogoHistoricos {
public:
    TFrmArticulosCambiaRubro()
        : DialogoHistoricos(QStringLiteral("FrmArticulosCambiaRubro"),
            QStringLiteral("Reasigna Rubros en Productos e Historicos"))
    {
        m_paginas = new QTabWidget;
        m_paginas->setToolTip(QStringLiteral("Actualiza el Rubro de un Producto  y  todo su  historico."));
        cuerpo()->addWidget(m_paginas);

        auto* uno = new QWidget;
        auto* f1 = new QFormLayout(uno);
        f1->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        m_articulo = new CampoRegistroHistorico(CampoRegistroHistorico::Clase::Articulo, QString(), estado());
        m_rubroActual = new QLabel;
        m_rubroNuevo = new QComboBox;
        // Each item must carry its category number as data: findData and currentData().toInt()
        // work with that number, not with the position in the list.
        LlenarRubros(m_rubroNuevo);
        auto* verRubros = new QPushButton(QStringLiteral("&Rubros"));
        // A push button inside a dialog is autoDefault unless told otherwise, and Enter could then
        // press it.
        verRubros->setAutoDefault(false);
        f1->addRow(QStringLiteral("Código / Código de Barras"), m_articulo);
        f1->addRow(QStringLiteral("Rubro Actual :"), m_rubroActual);
        f1->addRow(QStringLiteral("Nuevo Rubro :"), m_rubroNuevo);
        f1->addRow(QString(), verRubros);
        m_paginas->addTab(uno, QStringLiteral("Un Producto"));

        auto* todo = new QWidget;
        auto* f2 = new QFormLayout(todo);
        f2->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        m_rubroOri = new QComboBox;
        m_rubroDest = new QComboBox;
        LlenarRubros(m_rubroOri);
        LlenarRubros(m_rubroDest);
        f2->addRow(QStringLiteral("Rubro Actual :"), m_rubroOri);
        f2->addRow(QStringLiteral("Nuevo Rubro :"), m_rubroDest);
        m_paginas->addTab(todo, QStringLiteral("Todo un Rubro"));

        // When the article's category is not in the list, findData gives -1: the new category is
        // left unselected and the label shows the bare number, such as 37, instead of a name.
        m_articulo->alCambiar = [this] {
            if (m_articulo->encontrado()) {
                m_rubroArtOri = m_articulo->articulo().Rubro;
                const int i = m_rubroNuevo->findData(int(m_rubroArtOri));
                m_rubroNuevo->setCurrentIndex(i);
                m_rubroActual->setText(i >= 0 ? m_rubroNuevo->itemText(i) : QString::number(m_rubroArtOri));
            } else
                m_rubroActual->clear();
            estadoAceptar();
        };
        // The list opens for consultation only; the string it fills is dropped.
        connect(verRubros, &QPushButton::clicked, this, [] {
            QString rubros;
            AbrirArticulosRubrosMuestra(false, false, rubros);
        });
        for (QComboBox* c : { m_rubroOri, m_rubroDest })
            connect(c, &QComboBox::currentIndexChanged, this, [this] { estadoAceptar(); });
        // The condition for accepting differs between pages, so it is worked out again on each
        // change of page.
        connect(m_paginas, &QTabWidget::currentChanged, this, [this] { estadoAceptar(); });
        ejecutar = [this] { return m_paginas->currentIndex() == 0 ? cambiarUno() : cambiarTodo(); };
        resize(620, 240);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // F3 searches for an article, so it is taken only on the page that has the article field;
        // on the other page the base class gets the key.
        if (e->key() == Qt::Key_F3 && m_paginas->currentIndex() == 0) {
            m_articulo->abrirBusqueda();
            return;
        }
        DialogoHistoricos::keyPressEvent(e);
    }

private:
    // The first page needs just an article found, and cambiarUno deals with an unchanged category.
    // The second needs two selected categories that differ.
    void estadoAceptar()
    {
        if (m_paginas->currentIndex() == 0)
            aceptar()->setEnabled(m_articulo->encontrado());
        else
            aceptar()->setEnabled(m_rubroOri->currentIndex() >= 0 && m_rubroDest->currentIndex() >= 0
                && m_rubroOri->currentData() != m_rubroDest->currentData());
    }

    // Returns false only when CambiaRubroArticulo fails. The tests run left to right, so the
    // question appears only if there is something to change: an article of category 5 with 5 still
    // selected goes straight to the cancelled message.
    bool cambiarUno()
    {
        const int nuevo = m_rubroNuevo->currentData().toInt();
        if (m_rubroNuevo->currentIndex() < 0 || nuevo == m_rubroArtOri
            || !ConfirmaSiNo(QStringLiteral("Seguro de Realizar el Cambio de Rubro del Producto?."))) {
            MsjInfo(QStringLiteral("Operación Cancelada"));
            return true;
        }
        if (!CambiaRubroArticulo(m_articulo->articulo().IdArticulo, quint16(nuevo)))
            return false;
        MsjInfo(QStringLiteral("Se ha realizado el Cambio del Rubro en el Producto y su Historico"));
        return true;
    }

    // Declining returns true as in cambiarUno, but without a message.
    bool cambiarTodo()
    {
        const int viejo = m_rubroOri->currentData().toInt();
        const int nuevo = m_rubroDest->currentData().toInt();
        if (viejo == nuevo
            || !ConfirmaSiNo(QStringLiteral(
                "Seguro de Realizar el Cambio Completo del Rubro en Productos y Historicos ?.")))
            return true;
        if (!CambiaRubroCompleto(quint16(viejo), quint16(nuevo)))
            return false;
        MsjInfo(QStringLiteral("Se ha realizado el Cambio del Rubro en los Producto y sus Historicos"));
        return true;
    }

    QTabWidget* m_paginas;
    CampoRegistroHistorico* m_articulo;
    QLabel* m_rubroActual;
    QComboBox* m_rubroNuevo;
    QComboBox* m_rubroOri;
    QComboBox* m_rubroDest;
    // Category of the last article found, kept by alCambiar so that cambiarUno can tell whether
    // another one was chosen.
    quint16 m_rubroArtOri = 0;
};

} // namespace

QWidget* CrearFrmArticulosCambiaRubro()
{
    return new TFrmArticulosCambiaRubro;
}

int AbrirArticulosCambiaRubro()
{
    // Without the data module no window is built and the caller gets a cancel.
    if (!DtMod)
        return mrCancel;
    GuardaEnterComoTab enter(true);
    return EjecutarYLiberar(new TFrmArticulosCambiaRubro, [](int) {});
}
