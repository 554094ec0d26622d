"""The one address the package, its copyright file, its changelog and its
software-centre metadata give for the project: it must be the project's own,
at the host the reverse-domain application id names."""

import re
import xml.etree.ElementTree as ET

MAINTAINER = re.compile(r"^[^<>]+ <([^<>@\s]+@([^<>@\s]+))>$")


def host_of(app_id):
    """The host an application id such as «ru.lineplot.lineplot» is named after: «lineplot.ru»."""
    return ".".join(reversed(app_id.split(".")[:-1]))


def address_in(maintainer):
    """The mail address of a «Name <address>» field, or None when the field is not one such."""
    match = MAINTAINER.match(maintainer)
    return match.group(1) if match else None


def update_contact(metainfo_path):
    return ET.parse(metainfo_path).getroot().findtext("update_contact")


def check_one_address_at_the_projects_host(case, app_id, maintainer, metainfo_path):
    address = address_in(maintainer)
    case.assertIsNotNone(address, f"«{maintainer}» is not «Name <address>»")
    case.assertEqual(address.rpartition("@")[2], host_of(app_id), maintainer)
    case.assertEqual(update_contact(metainfo_path), address)
