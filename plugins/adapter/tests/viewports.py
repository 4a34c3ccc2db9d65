# Writes the viewport fixture with ezdxf (a top view twisted 30 degrees; a view along (1,1,1) at
# the target (2,3,4)) and prints where ezdxf's viewport transformation puts model points of the
# command line (x,y pairs) on the sheet.
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.modelspace().add_line((0, 0), (10, 0))
sheet = doc.layout("Layout1")
top = sheet.add_viewport(center=(100, 80), size=(60, 40), view_center_point=(5, 3), view_height=20)
top.dxf.view_twist_angle = 30
iso = sheet.add_viewport(center=(200, 80), size=(40, 40), view_center_point=(0, 0), view_height=10)
iso.dxf.view_direction_vector = (1, 1, 1)
iso.dxf.view_target_point = (2, 3, 4)
doc.saveas(sys.argv[1])
m = top.get_transformation_matrix()
for pair in sys.argv[2:]:
    x, y = (float(v) for v in pair.split(","))
    p = m.transform((x, y, 0))
    print("%.4f,%.4f" % (p.x, p.y))
