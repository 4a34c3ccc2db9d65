# Writes a drawing with ezdxf that holds every entity type the host supports, in model space, in
# a block and in paper space, with layers, linetype, text and dimension styles and extended data.
# Usage: write_all.py OUT.dxf
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=True)
doc.layers.add("CONTOUR", color=7)
doc.layers.add("AXES", color=1, linetype="DASHED")
doc.appids.add("ZELKO")
doc.layers.add("VIEWPORTS")  # the layer ezdxf puts viewports on
msp = doc.modelspace()

line = msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "CONTOUR"})
line.set_xdata("ZELKO", [(1002, "{"), (1070, 110), (1040, 2.5), (1000, "level"), (1002, "}")])
msp.add_circle((5, 5), 2, dxfattribs={"layer": "CONTOUR"})
msp.add_arc((5, 5), 3, 10, 100)
msp.add_ellipse((20, 0), major_axis=(4, 1), ratio=0.5, start_param=0.2, end_param=5.0)
msp.add_xline((0, 0), (1, 1))
msp.add_ray((0, 0), (0, 1))
msp.add_point((1, 1, 1))
msp.add_text("Shaft", dxfattribs={"height": 2.5, "rotation": 30}).set_placement((0, 20), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
msp.add_mtext("Two\\Plines of text", dxfattribs={"char_height": 1.5, "width": 20, "insert": (0, 30)})
msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], format="xyseb", close=True)
msp.add_polyline2d([(0, 0), (5, 0), (5, 5)], close=True)
msp.add_polyline3d([(0, 0, 0), (5, 0, 2), (5, 5, 4)])
msp.add_solid([(0, 0), (4, 0), (0, 4), (4, 4)])
msp.add_trace([(10, 0), (14, 0), (10, 4), (14, 4)])
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
msp.add_shape("BOX", insert=(50, 50), size=2.0)
msp.add_spline_control_frame([(0, 0), (5, 5), (10, 0), (15, 5)])
msp.add_spline([(0, 10), (5, 15), (10, 10)])
hatch = msp.add_hatch(color=3)
hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
hatch2 = msp.add_hatch()
hatch2.set_pattern_fill("ANSI31", scale=0.5)
edge = hatch2.paths.add_edge_path()
edge.add_line((20, 0), (30, 0))
edge.add_arc((25, 0), 5, 0, 180)
msp.add_leader([(0, 0), (5, 5), (10, 5)])
msp.add_body()
msp.add_region()
msp.add_3dsolid()

block = doc.blocks.new("PART", base_point=(1, 1))
block.add_circle((1, 1), 1)
block.add_attdef("POS", (0, 0), dxfattribs={"height": 1.0, "prompt": "Position"})
ref = msp.add_blockref("PART", (40, 40), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 15})
ref.add_auto_attribs({"POS": "12"})

msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0)).render()
msp.add_aligned_dim(p1=(0, 0), p2=(10, 5), distance=2).render()
msp.add_radius_dim(center=(5, 5), radius=2, angle=45).render()
msp.add_diameter_dim(center=(5, 5), radius=2, angle=135).render()
msp.add_angular_dim_3p(base=(5, 12), center=(0, 0), p1=(10, 0), p2=(0, 10)).render()
msp.add_angular_dim_2l(base=(15, 15), line1=((0, 0), (10, 0)), line2=((0, 0), (10, 10))).render()
msp.add_ordinate_x_dim(feature_location=(5, 5), offset=(2, -2), origin=(0, 0)).render()

psp = doc.layout("Layout1")
psp.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(10, 10), view_height=40)
psp.add_line((0, 0), (100, 0))
doc.saveas(sys.argv[1])
