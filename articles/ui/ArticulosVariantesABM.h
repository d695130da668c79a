/*
 * Declares two dialogs over the variant groups, and the free functions that open them. The first
 * holds the groups, their values and a value being edited as members, next to the widgets that
 * show them. The second is tied at construction to a list of base article ids and offers the steps
 * of choosing a group, ticking values, previewing and creating.
 */
#pragma once
// "Articulos - Variantes": the variant groups with their values per level, and the bulk creation
// of variant articles from base articles.

#include "VariantesArticulos.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabBar;
class QTableView;
class QVBoxLayout;

class TFrmArticulosVariantesABM : public QDialog {
public:
    explicit TFrmArticulosVariantesABM(QWidget* padre = nullptr);

    void cargarGrupos(int seleccionar = -1);
    // The group box's current group; 0 when none.
    int idGrupo() const;
    int curTab() const { return m_curTab; }
    void mostrarTab(int nivel);
    void agregarGrupo();
    void eliminarGrupo();
    void agregarItem();
    void editar();
    void confirmar();
    void cancelar();
    void eliminarItem();

    QComboBox* comboGrupos() const { return m_grupos; }
    QTabBar* tabs() const { return m_tabs; }
    QTableView* grilla() const { return m_grilla; }
    QLineEdit* editCodigo() const { return m_codigo; }
    QLineEdit* editDescripcion() const { return m_descripcion; }
    QGroupBox* panelEdicion() const { return m_panel; }

private:
    void cargarNivel();

    // Starts at 1, while QTabBar gives its first tab index 0; check which numbering a value uses
    // before passing it between the two.
    int m_curTab = 1;
    QList<TRGrupoVariantes> m_listaGrupos;
    QList<TRValorVariante> m_valores;
    TRValorVariante m_edicion;
    bool m_editando = false;
    // These pointers have no initialiser, so the constructor must set each one before an accessor
    // hands it out.
    QComboBox* m_grupos;
    QTabBar* m_tabs;
    QStandardItemModel* m_modelo;
    QTableView* m_grilla;
    QGroupBox* m_panel;
    QLineEdit* m_codigo;
    QLineEdit* m_descripcion;
    QLineEdit* m_observacion;
    QPushButton* m_editar;
    QPushButton* m_eliminar;
};

class TFrmArticulosABMConVariantes : public QDialog {
public:
    explicit TFrmArticulosABMConVariantes(const QList<qint64>& idsBase, QWidget* padre = nullptr);

    void elegirGrupo(int indice);
    // The value boxes of a level (1 to 3), in display order.
    QList<QCheckBox*> casillas(int nivel) const;
    void previsualizar();
    void crearArticulos();
    QList<TFilaVariante> filas() const;
    void setCrear(int fila, bool crear);

    QComboBox* comboGrupos() const { return m_grupos; }
    QGroupBox* grupoPrevia() const { return m_grpPrevia; }
    QPushButton* botonCrear() const { return m_crear; }

private:
    void alClic(QCheckBox* casilla, int nivel);

    QList<TBaseVariante> m_bases;
    QList<TRGrupoVariantes> m_listaGrupos;
    QList<TRValorVariante> m_valores;
    QComboBox* m_grupos;
    // The three arrays are indexed from 0 while casillas() takes levels 1 to 3: level 1 belongs at
    // index 0 and level 3 at index 2.
    QGroupBox* m_cajas[3];
    QVBoxLayout* m_listas[3];
    QList<QCheckBox*> m_casillas[3];
    QStandardItemModel* m_previa;
    QGroupBox* m_grpPrevia;
    QPushButton* m_crear;
};

void AbrirArticulosVariantesABM();
// Does nothing for an empty list.
void AbrirArticulosABMConVariantes(const QList<qint64>& idsBase);
